#include "conversion_run.h"

#include "plan_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "conversion.h"
#include "file_identity.h"
#include "file_io.h"
#include "handle_scan.h"
#include "one_pass_conversion.h"
#include "output_file.h"
#include "part_run.h"
#include "parted_conversion.h"
#include "preview_svg.h"
#include "progress_source.h"
#include "run_report.h"
#include "run_warnings.h"
#include "temporary_files.h"
#include "thread_count.h"

namespace talvor {

ConversionRun::ConversionRun(const BridgeSettings& settings, std::string inputPath, std::string outputPath)
    : settings_(settings), input_(std::move(inputPath)), output_(std::move(outputPath)) {}

ConversionError ConversionRun::error(ErrorKind kind, const std::string& file, std::string detail) const {
    return ConversionError{kind, file, 0, std::move(detail)};
}

namespace {

// How a file is named in a message: "-" is the standard output.
std::string outputNamed(const std::string& path) { return path == "-" ? "(standard output)" : path; }

// Why a side output could not be written: the system's reason, as the file or
// the writes into it met it.
std::string failureOf(OutputFile& file) {
    return file.errorText().empty() ? file.sink().errorText() : file.errorText();
}

// A write failure belongs to the output file, not to the input line it was at.
void blameOutput(std::optional<ConversionError>& fault, const std::string& outputName) {
    if (!fault || fault->kind != ErrorKind::CannotWriteOutput) return;
    fault->file = outputName;
    fault->line = 0;
}

}  // namespace

std::optional<ConversionError> ConversionRun::checkOutputPath() const {
    if (input_ != "-" && output_ != "-" && sameFile(input_, output_)) return error(ErrorKind::SameFile, output_, {});
    for (const std::string& side : {report_, preview_, savePlan_}) {
        if (input_ != "-" && !side.empty() && side != "-" && sameFile(input_, side)) {
            return error(ErrorKind::SameFile, side, {});
        }
    }
    // The plan beside the other outputs would be replaced by them, or replace them.
    if (!savePlan_.empty()) {
        for (const std::string& other : {output_, report_, preview_}) {
            if (!other.empty() && other != "-" && (other == savePlan_ || sameFile(other, savePlan_))) {
                return error(ErrorKind::SameFile, savePlan_, "it is also " + other);
            }
        }
    }
    struct stat st {};
    if (output_ != "-" && ::stat(output_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        return error(ErrorKind::CannotCreateOutput, output_, "it is a directory");
    }
    return std::nullopt;
}

// A regular file is read as it is; a pipe, FIFO or socket through a spool, since
// the conversion reads its input twice; a device, which may never end, not at all.
std::optional<ConversionError> ConversionRun::openInput(FileSource& file, std::unique_ptr<SpooledSource>& spool,
                                                        ByteSource*& source) const {
    if (input_ == "-") {
        file.adopt(STDIN_FILENO);
    } else if (!file.open(input_)) {
        return error(ErrorKind::CannotOpenInput, input_, file.errorText());
    }
    struct stat st {};
    if (::fstat(file.fd(), &st) != 0) return error(ErrorKind::CannotReadInput, input_, systemErrorText());
    if (S_ISDIR(st.st_mode)) return error(ErrorKind::CannotReadInput, input_, "it is a directory");
    source = &file;
    if (S_ISREG(st.st_mode)) return std::nullopt;
    if (input_ != "-" && !S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode)) {
        return error(ErrorKind::CannotReadInput, input_, "it is a device, not a file");
    }
    spool = std::make_unique<SpooledSource>(file);
    if (!spool->open()) return error(ErrorKind::CannotReadInput, input_, spool->errorText());
    source = spool.get();
    return std::nullopt;
}

// The passes over the input: the blocks' inserts, the contours, the handles, the writing.
int ConversionRun::passes() const { return 2 + (settings_.blocks ? 1 : 0) + (settings_.plansContours() ? 1 : 0); }

std::optional<ConversionError> ConversionRun::run() {
    if (auto fault = checkOutputPath()) return fault;
    FileSource file;
    std::unique_ptr<SpooledSource> spool;
    ByteSource* source = nullptr;
    if (auto fault = openInput(file, spool, source)) return fault;
    const std::string inputName = input_ == "-" ? "(standard input)" : input_;
    struct stat st {};
    const std::uint64_t size = !spool && ::fstat(file.fd(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    if (!spool && convertsInParts(size)) {
        std::optional<ConversionError> fault;
        if (convertInParts(file.fd(), size, inputName, fault)) return fault;
    }
    std::optional<HandleGuess> guess;
    if (writesInOnePass()) {
        guess = guessHandles(*source, settings_, size);
        if (!source->rewind()) return error(ErrorKind::CannotReadInput, inputName, source->errorText());
    }
    if (!progress_) return convert(*source, inputName, guess);

    ProgressSource watched(*source, size, guess ? 1 : passes(), progress_);
    auto fault = convert(watched, inputName, guess);
    if (fault && watched.stopped()) return error(ErrorKind::Cancelled, inputName, {});
    return fault;
}

// Parts pay on a file of several of them and on two threads or more (on two only
// where there is bridging to share), and need decisions that stay within an
// entity, or that a plan of the contours made first decides, and no observer
// told in the file's order; with contours they write no report and save no plan.
bool ConversionRun::convertsInParts(std::uint64_t size) const {
    const bool plain = !settings_.plansContours() ||
                       (report_.empty() && savePlan_.empty() && !settings_.handEdits && !settings_.tellsContours);
    return threadsFor(threads_) >= kLeastThreads && size >= 4 * partSize_ && PartedConversion::suits(settings_) && !dryRun_ &&
           preview_.empty() && observers_.empty() && plain;
}

// False when the drawing is to be converted whole after all; else `fault` says how the parts went.
bool ConversionRun::convertInParts(int fd, std::uint64_t size, const std::string& inputName,
                                   std::optional<ConversionError>& fault) {
    PartedConversion parts(fd, size, settings_, inputName, threads_, partSize_);
    const auto keepGoing = [this](std::uint64_t done, std::uint64_t total) { return !progress_ || progress_(done, total); };
    if (!parts.prepare()) return false;
    // What joining needs is read in parts, and the edges that tell holes; where the
    // plan fails, the single pass fails the same way and says so.
    std::optional<ContourPlan> contours;
    if (settings_.plansContours()) {
        ContourCollector collector;
        int units = -1;
        if (!parts.collect(collector, units)) return false;
        RangeSource whole(fd, 0, size);
        PairReader reader(whole);
        const HoleFeed feed = [&parts](HoleFinder& finder, const ContourPlan& plan) { return parts.feedHoles(finder, plan); };
        if (planCollected(reader, settings_, inputName, collector, units, contours, nullptr, nullptr, threadsFor(threads_),
                          feed)) {
            return false;
        }
        parts.setContourPlan(&*contours);
    }
    const std::string outputName = outputNamed(output_);
    std::optional<OutputFile> output;
    bool counted = false;
    if (parts.hasGuess() && writesInOnePass()) {
        output.emplace(output_);
        // Where the guess cannot be written on, the parts are counted first after all.
        if (output->create() && output->mappableFd() >= 0) {
            switch (parts.writeOnGuess(output->sink(), output->mappableFd(), stats_, keepGoing, fault)) {
                case PartedConversion::OnGuess::Written: return finishParts(parts, *output, inputName, {}, fault);
                case PartedConversion::OnGuess::WriteAgain: counted = true; break;
                case PartedConversion::OnGuess::Unwritten: break;
            }
        }
        output.reset();
    }
    if (!counted && !parts.count(keepGoing)) {
        if (!parts.stopped()) return false;
        parts_ = parts.parts();
        fault = error(ErrorKind::Cancelled, inputName, {});
        return true;
    }
    // The report is created first, as a whole run creates it; the parts hand it their entities in order.
    std::optional<OutputFile> reportFile;
    std::optional<ReportWriter> report;
    if (!report_.empty()) {
        reportFile.emplace(report_);
        if (!reportFile->create()) {
            fault = error(ErrorKind::CannotCreateOutput, outputNamed(report_), reportFile->errorText());
            return true;
        }
        report.emplace(reportFile->sink(), inputName, outputName, settings_);
        parts.setReport(&*report);
    }
    output.emplace(output_);
    if (!output->create()) {
        fault = error(ErrorKind::CannotCreateOutput, outputName, output->errorText());
        return true;
    }
    fault = parts.write(output->sink(), output->mappableFd(), stats_, keepGoing);
    std::vector<SideOutput> sides;
    if (report) {
        sides.push_back(
            {&*reportFile, outputNamed(report_), [&] { return report->finish(stats_, runWarnings(stats_, settings_)); }});
    }
    return finishParts(parts, *output, inputName, sides, fault);
}

bool ConversionRun::finishParts(const PartedConversion& parts, OutputFile& output, const std::string& inputName,
                                const std::vector<SideOutput>& sides, std::optional<ConversionError>& fault) {
    parts_ = parts.parts();
    const std::string outputName = outputNamed(output_);
    blameOutput(fault, outputName);
    if (!fault) fault = putInPlace(&output, outputName, inputName, sides);
    return true;
}

// Every output complete and durable before any takes its place: a failure or a
// signal until then leaves every old file as it was. The drawing goes last, so a
// run whose drawing is new has all its outputs new.
std::optional<ConversionError> ConversionRun::putInPlace(OutputFile* output, const std::string& outputName,
                                                         const std::string& inputName,
                                                         const std::vector<SideOutput>& sides) const {
    if (settings_.failOnFall && stats_.falls.total() > 0) return error(ErrorKind::PartsFall, inputName, fallsText(stats_.falls));
    if (output && !output->prepare()) return error(ErrorKind::CannotWriteOutput, outputName, output->errorText());
    for (const SideOutput& side : sides) {
        if (!side.finish() || !side.file->prepare()) {
            return error(ErrorKind::CannotWriteOutput, side.name, failureOf(*side.file));
        }
    }
    const SignalGuard guard;
    if (!guard.entered()) return error(ErrorKind::Cancelled, inputName, {});
    for (const SideOutput& side : sides) {
        if (!side.file->place()) return error(ErrorKind::CannotWriteOutput, side.name, side.file->errorText());
    }
    if (output && !output->place()) return error(ErrorKind::CannotWriteOutput, outputName, output->errorText());
    return std::nullopt;
}

// One pass writes where nothing but the output is written, and where the output
// is a file that can be put right once written: a new file or a regular one.
bool ConversionRun::writesInOnePass() const {
    if (dryRun_ || !report_.empty() || !preview_.empty() || !savePlan_.empty() || !observers_.empty() || output_ == "-") {
        return false;
    }
    // Whether a part falls is known only once the whole drawing is read.
    if (settings_.blocks || settings_.plansContours() || settings_.failOnFall) return false;
    struct stat st {};
    return ::stat(output_.c_str(), &st) != 0 ? errno == ENOENT : S_ISREG(st.st_mode);
}

// True when the output is written and in place, or `fault` says why not; false
// when it is to be written the usual way after all, `planned` telling whether
// `plan` already holds its handles.
bool ConversionRun::writeInOnePass(ByteSource& source, PairReader& reader, const HandleGuess& guess,
                                   const std::string& inputName, HandlePlan& plan, bool& planned,
                                   std::optional<ConversionError>& fault) {
    {
        OutputFile output(output_);
        if (output.create() && output.mappableFd() >= 0) {
            const OnePass outcome = convertInOnePass(reader, output.sink(), settings_, inputName, guess, plan, stats_);
            if (outcome == OnePass::Written) {
                if (!output.commit()) fault = error(ErrorKind::CannotWriteOutput, outputNamed(output_), output.errorText());
                return true;
            }
            planned = outcome == OnePass::WriteAgain;
        }
    }
    if (reader.restart()) return false;
    fault = error(ErrorKind::CannotReadInput, inputName, source.errorText());
    return true;
}

std::optional<ConversionError> ConversionRun::convert(ByteSource& source, const std::string& inputName,
                                                      const std::optional<HandleGuess>& guess) {
    PairReader reader(source);
    HandlePlan plan;
    std::optional<ContourPlan> contours;
    bool planned = false;
    std::optional<ConversionError> onePassFault;
    if (guess && writeInOnePass(source, reader, *guess, inputName, plan, planned, onePassFault)) return onePassFault;
    if (!planned) {
        if (auto fault = planConversion(reader, settings_, inputName, plan, contours, threadsFor(threads_))) {
            if (fault->kind == ErrorKind::CannotReadInput && fault->detail.empty()) fault->detail = source.errorText();
            return fault;
        }
    }

    // The report is created first: a run that cannot write it writes nothing.
    std::optional<OutputFile> reportFile;
    std::optional<ReportWriter> report;
    const std::string reportName = outputNamed(report_);
    const std::string outputName = dryRun_ ? std::string() : outputNamed(output_);
    if (!report_.empty()) {
        reportFile.emplace(report_);
        if (!reportFile->create()) return error(ErrorKind::CannotCreateOutput, reportName, reportFile->errorText());
        report.emplace(reportFile->sink(), inputName, outputName, settings_);
    }
    std::optional<OutputFile> previewFile;
    std::optional<PreviewWriter> preview;
    const std::string previewName = outputNamed(preview_);
    if (!preview_.empty()) {
        previewFile.emplace(preview_);
        if (!previewFile->create()) return error(ErrorKind::CannotCreateOutput, previewName, previewFile->errorText());
        preview.emplace(inputName, settings_, previewAll_);
    }
    std::optional<OutputFile> planFile;
    const std::string planName = outputNamed(savePlan_);
    if (!savePlan_.empty()) {
        planFile.emplace(savePlan_);
        if (!planFile->create()) return error(ErrorKind::CannotCreateOutput, planName, planFile->errorText());
    }
    ObserverList observers;
    observers.add(report ? &*report : nullptr);
    observers.add(preview ? &*preview : nullptr);
    if (!observers_.empty()) observers.add(&observers_);
    std::optional<OutputFile> output;
    DiscardSink discard;
    if (!dryRun_) {
        output.emplace(output_);
        if (!output->create()) return error(ErrorKind::CannotCreateOutput, outputName, output->errorText());
    }
    PairWriter writer(output ? output->sink() : static_cast<ByteSink&>(discard));
    if (auto fault = writeConversion(reader, writer, settings_, plan, inputName, &stats_,
                                     contours ? &*contours : nullptr, observers.empty() ? nullptr : &observers)) {
        blameOutput(fault, outputName);
        return fault;
    }
    const std::vector<std::string> warnings = runWarnings(stats_, settings_);
    std::vector<SideOutput> sides;
    if (report) sides.push_back({&*reportFile, reportName, [&] { return report->finish(stats_, warnings); }});
    if (preview) {
        sides.push_back({&*previewFile, previewName, [&] { return preview->finish(previewFile->sink(), stats_, warnings); }});
    }
    if (planFile) {
        sides.push_back({&*planFile, planName, [&] {
                             BridgeSettings saved = settings_;
                             saved.handEdits.reset();
                             const std::string text = planText(saved, contours ? contours->byRule() : std::vector<LockedContour>{});
                             return planFile->sink().write(text.data(), text.size());
                         }});
    }
    return putInPlace(output ? &*output : nullptr, outputName, inputName, sides);
}

}  // namespace talvor
