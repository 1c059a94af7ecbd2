// Arbitrary bytes through the whole conversion, in memory. Besides crashes, hangs
// and sanitizer reports, it checks what a user relies on: a run that reports
// success wrote a complete drawing, every line ending in CR LF, with new handles
// that are unique and above every other, one for each segment after a LINE's
// first; a drawing cut before its end-of-file marker never converts; a drawing
// converted in small parts on threads gives the single pass's bytes, or goes back to it;
// one pass on a guess of the highest handle writes the bytes of two, or goes back to them;
// no number the converter writes (drawing, report, preview) is NaN or infinite.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "byte_io.h"
#include "conversion.h"
#include "handle_tracker.h"
#include "pair_stream.h"
#include "file_io.h"
#include "handle_scan.h"
#include "one_pass_conversion.h"
#include "parted_conversion.h"
#include "preview_svg.h"
#include "run_report.h"
#include "run_warnings.h"

namespace {

using namespace talvor;

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// The input's lines, as the converter splits them: CR LF, LF or CR end one.
// Returns the offset of the code line of the first 0/EOF pair, or npos.
std::size_t endOfFilePair(std::string_view text) {
    std::size_t at = 0, line = 0, codeStart = 0;
    std::string_view code;
    while (at < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", at);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        const std::string_view current = text.substr(at, stop - at);
        const std::size_t start = at;
        at = stop == text.size() ? stop : stop + (text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n' ? 2 : 1);
        if (line++ % 2 == 0) {
            code = current;
            codeStart = start;
        } else if (int group = -1; parseSmallInteger(code, group) && group == 0 && valueIs(current, "EOF")) {
            return codeStart;
        }
    }
    return std::string_view::npos;
}

// The highest handle of a drawing as far as the converter reads it: up to the first
// end-of-file marker after the end of the first ENTITIES section. With `fresh`, also collects
// the handles above `above`, which must all differ.
std::uint64_t highestHandle(std::string_view text, std::set<std::uint64_t>* fresh, std::uint64_t above) {
    MemorySource source(text);
    PairReader reader(source);
    HandleTracker tracker;
    GroupPair pair;
    enum { BeforeEntities, InEntities, AfterEntities } part = BeforeEntities;
    bool nameNext = false, seedNext = false, headerNext = false, inHeader = false;
    while (reader.next(pair) == PairReader::Status::Pair) {
        // A successful run read every code up to its end as an integer; the first may follow a UTF-8 mark.
        if (!parseSmallInteger(pair.code, pair.group) && pair.code.starts_with("\xEF\xBB\xBF")) {
            parseSmallInteger(pair.code.substr(3), pair.group);
        }
        if (part == AfterEntities && isEndOfFile(pair)) break;
        if (part == InEntities && isSectionEnd(pair)) part = AfterEntities;
        tracker.see(pair);
        if (nameNext && part == BeforeEntities && valueIs(pair.value, "ENTITIES")) part = InEntities;
        nameNext = !nameNext && part == BeforeEntities && isSectionStart(pair);
        // Only the header's $HANDSEED names the seed, as the converter reads it.
        const bool seed = seedNext;
        seedNext = inHeader && isHandleSeedName(pair);
        if (headerNext) inHeader = pair.group == 2 && valueIs(pair.value, "HEADER");
        headerNext = isSectionStart(pair);
        if (isSectionEnd(pair)) inHeader = false;
        if (fresh && !seed && isHandleGroup(pair.group)) {
            std::uint64_t value = 0;
            if (parseHandle(pair.value, value) == HandleParse::Ok && value > above) {
                check(fresh->insert(value).second, "a new handle is given twice");
            }
        }
    }
    return tracker.highest();
}

// The last pair is a 0/EOF marker, however the input wrote its code and value.
bool endsWithEndOfFile(std::string_view output) {
    if (!output.ends_with("\r\n")) return false;
    output.remove_suffix(2);
    const std::size_t valueStart = output.rfind("\r\n");
    if (valueStart == std::string_view::npos || valueStart == 0) return false;
    GroupPair pair;
    pair.value = output.substr(valueStart + 2);
    const std::size_t codeStart = output.rfind("\r\n", valueStart - 1);
    pair.code = output.substr(codeStart == std::string_view::npos ? 0 : codeStart + 2,
                              valueStart - (codeStart == std::string_view::npos ? 0 : codeStart + 2));
    return parseSmallInteger(pair.code, pair.group) && isEndOfFile(pair);
}

// A spacing of 1.5 asks a LINE of any length for up to 100,000 bridges: the
// output of a small input may run to gigabytes. Past a bound the writes fail,
// which ends the run as a failed write, checked like any other failure.
class BoundedSink final : public ByteSink {
public:
    bool write(const char* data, std::size_t size) override {
        if (bytes.size() + size > kLimit) return false;
        bytes.append(data, size);
        return true;
    }
    bool rewrite(std::uint64_t offset, std::size_t size, std::string_view text) override {
        return rewriteBytes(bytes, offset, size, text);
    }
    std::string bytes;

private:
    static constexpr std::size_t kLimit = 16u << 20;
};

void checkOutput(std::string_view input, const std::string& output, const ConversionStats& stats) {
    check(endsWithEndOfFile(output), "a successful output ends with the end-of-file marker");
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (output[i] == '\n') check(i > 0 && output[i - 1] == '\r', "every LF follows a CR");
        if (output[i] == '\r') check(i + 1 < output.size() && output[i + 1] == '\n', "every CR comes before an LF");
    }
    const std::uint64_t before = highestHandle(input, nullptr, 0);
    std::set<std::uint64_t> fresh;
    highestHandle(output, &fresh, before);
    check(fresh.size() == stats.handlesAdded, "every new segment has its own new handle above the input's");
}

// The same parts copied into a file by their workers, as a run into a file writes them.
void checkPartsInPlace(PartedConversion& parts, const std::string& wholeOutput) {
    const int out = ::memfd_create("fuzz-out.dxf", 0);
    check(out >= 0, "a memory file for the output");
    FdSink sink(out);
    ConversionStats stats;
    const auto fault = parts.write(sink, out, stats, [](std::uint64_t, std::uint64_t) { return true; });
    check(!fault, "parts are written in place");
    std::string written(wholeOutput.size() + 1, '\0');
    const ssize_t got = ::pread(out, written.data(), written.size(), 0);
    check(got == static_cast<ssize_t>(wholeOutput.size()) && written.compare(0, wholeOutput.size(), wholeOutput) == 0,
          "parts copied in place make the bytes of the single pass");
    ::close(out);
}

std::string fileBytes(int fd) {
    std::string all(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), '\0');
    check(::pread(fd, all.data(), all.size(), 0) == static_cast<ssize_t>(all.size()), "a memory file is read back");
    return all;
}

// The parts written on the header's seed with no count first: the single pass's
// bytes where they are written, and again where the seed was kept high.
void checkPartsOnGuess(int fd, std::size_t size, const BridgeSettings& settings, const std::string& wholeOutput) {
    PartedConversion parts(fd, size, settings, "fuzz.dxf", 3, 64);
    if (!parts.prepare() || !parts.hasGuess()) return;
    const auto always = [](std::uint64_t, std::uint64_t) { return true; };
    const int out = ::memfd_create("fuzz-guess.dxf", 0);
    check(out >= 0, "a memory file for the output");
    FdSink sink(out);
    ConversionStats stats;
    std::optional<ConversionError> fault;
    const PartedConversion::OnGuess outcome = parts.writeOnGuess(sink, out, stats, always, fault);
    check(!fault, "parts written on a guess are not stopped");
    if (outcome == PartedConversion::OnGuess::Written) {
        check(fileBytes(out) == wholeOutput, "parts written on a guess make the bytes of the single pass");
    }
    if (outcome == PartedConversion::OnGuess::WriteAgain) {
        const int again = ::memfd_create("fuzz-again.dxf", 0);
        FdSink againSink(again);
        check(!parts.write(againSink, again, stats, always), "parts counted on a guess are written");
        check(fileBytes(again) == wholeOutput, "parts counted on a guess make the bytes of the single pass");
        ::close(again);
    }
    ::close(out);
}

// The input in parts of 64 bytes on three threads: where the parts take it, the
// bytes and totals of the single pass; where they do not, the single pass decides.
void checkParts(std::string_view input, const BridgeSettings& settings, const std::optional<ConversionError>& whole,
                const std::string& wholeOutput, const ConversionStats& wholeStats) {
    if (!PartedConversion::suits(settings) || input.size() < 256) return;
    // A run with contours takes parts only for their bytes: no plan edited or told.
    if (settings.plansContours() && (settings.handEdits || settings.tellsContours)) return;
    if (whole && whole->kind == ErrorKind::CannotWriteOutput) return;  // the bound of the output, not the input
    const int fd = ::memfd_create("fuzz.dxf", 0);
    check(fd >= 0 && ::write(fd, input.data(), input.size()) == static_cast<ssize_t>(input.size()), "a memory file");
    PartedConversion parts(fd, input.size(), settings, "fuzz.dxf", 3, 64);
    const auto always = [](std::uint64_t, std::uint64_t) { return true; };
    // Contours are planned over the whole drawing first, what joining needs read in parts, as a run does.
    std::optional<ContourPlan> contours;
    bool prepared = parts.prepare();
    if (prepared && settings.plansContours()) {
        ContourCollector collector;
        int units = -1;
        MemorySource source(input);
        PairReader reader(source);
        const HoleFeed feed = [&parts](HoleFinder& finder, const ContourPlan& plan) { return parts.feedHoles(finder, plan); };
        prepared = parts.collect(collector, units) &&
                   !planCollected(reader, settings, "fuzz.dxf", collector, units, contours, nullptr, nullptr, 1, feed);
        if (prepared) parts.setContourPlan(&*contours);
    }
    if (prepared && parts.count(always)) {
        check(!whole, "parts convert only what the single pass converts");
        BoundedSink sink;
        ConversionStats stats;
        const auto fault = parts.write(sink, -1, stats, always);
        check(!fault || fault->kind == ErrorKind::CannotWriteOutput, "planned parts are written");
        if (!fault) {
            check(sink.bytes == wholeOutput, "parts write the bytes of the single pass");
            check(stats.bridgesMade == wholeStats.bridgesMade && stats.handlesAdded == wholeStats.handlesAdded &&
                      stats.linesRead == wholeStats.linesRead,
                  "parts count as the single pass counts");
            checkPartsInPlace(parts, wholeOutput);
        }
    }
    // Within the output's bound only: a guess writes its parts before any fault stops them.
    if (!whole && !settings.plansContours()) checkPartsOnGuess(fd, input.size(), settings, wholeOutput);
    ::close(fd);
}

// One pass on the header's seed, and on the true highest handle, with the seed first
// written for no new handle, one or many: the two passes' bytes where it writes, their
// handles where it asks to write again, and never a success where they fail.
void checkOnePass(std::string_view input, const BridgeSettings& settings, const std::optional<ConversionError>& whole,
                  const std::string& wholeOutput) {
    if (settings.blocks || settings.plansContours()) return;
    if (whole && whole->kind == ErrorKind::CannotWriteOutput) return;  // the bound of the output, not the input
    MemorySource head(input);
    const std::optional<HandleGuess> seeded = guessHandles(head, settings, input.size());
    if (!seeded) return;
    const std::uint64_t truth = highestHandle(input, nullptr, 0);
    for (const std::uint64_t highest : {seeded->highest, truth}) {
        for (const std::uint64_t newHandles : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{1} << 24}) {
            MemorySource source(input);
            PairReader reader(source);
            BoundedSink sink;
            HandlePlan plan;
            ConversionStats stats;
            const OnePass outcome =
                convertInOnePass(reader, sink, settings, "fuzz.dxf", {highest, newHandles}, plan, stats);
            if (outcome == OnePass::Usual) continue;
            check(!whole, "one pass converts only what two passes convert");
            if (outcome == OnePass::Written) check(sink.bytes == wholeOutput, "one pass writes the bytes of two");
            if (outcome == OnePass::WriteAgain) check(plan.highest == truth, "one pass learns the highest handle");
        }
    }
}

// Text a run wrote that its input did not hold: "nan" or "inf", in any case.
bool holdsNonFinite(std::string_view text) {
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        const auto lower = [&](std::size_t k) { return static_cast<char>(text[i + k] | 0x20); };
        if ((lower(0) == 'n' && lower(1) == 'a' && lower(2) == 'n') || (lower(0) == 'i' && lower(1) == 'n' && lower(2) == 'f')) {
            return true;
        }
    }
    return false;
}

// Path data holds numbers and the letters of path commands, never an 'n' or an 'i'.
bool pathDataFinite(std::string_view svg) {
    for (std::size_t at = svg.find(" d=\""); at != std::string_view::npos; at = svg.find(" d=\"", at + 1)) {
        const std::size_t end = svg.find('"', at + 4);
        const std::string_view data = svg.substr(at + 4, end - at - 4);
        if (data.find_first_of("nNiI") != std::string_view::npos) return false;
    }
    return true;
}

// The writing pass with a report and a preview told every entity's fate.
void checkSideOutputs(std::string_view input, const BridgeSettings& settings) {
    MemorySource source(input);
    PairReader reader(source);
    HandlePlan plan;
    std::optional<ContourPlan> contours;
    if (planConversion(reader, settings, "fuzz.dxf", plan, contours)) return;
    MemorySink reportBytes, previewBytes;
    BoundedSink drawing;
    ReportWriter report(reportBytes, "fuzz.dxf", "out.dxf", settings);
    PreviewWriter preview("fuzz.dxf", settings, input.size() % 2 == 0);
    ObserverList observers;
    observers.add(&report);
    observers.add(&preview);
    PairWriter writer(drawing);
    ConversionStats stats;
    if (writeConversion(reader, writer, settings, plan, "fuzz.dxf", &stats, contours ? &*contours : nullptr,
                        &observers)) {
        return;
    }
    const std::vector<std::string> warnings = runWarnings(stats, settings);
    check(report.finish(stats, warnings), "the report is written");
    check(preview.finish(previewBytes, stats, warnings), "the preview is written");
    if (!holdsNonFinite(input)) {
        check(!holdsNonFinite(reportBytes.bytes), "the report holds no NaN or infinite number");
        check(!holdsNonFinite(drawing.bytes), "the drawing holds no NaN or infinite number");
    }
    check(pathDataFinite(previewBytes.bytes), "the preview's paths hold no NaN or infinite number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    MemorySource source(input);
    MemorySink sink;
    ConversionStats stats;
    const auto error = convertDxf(source, sink, {}, "fuzz.dxf", &stats);
    checkParts(input, {}, error, sink.bytes, stats);
    checkOnePass(input, {}, error, sink.bytes);
    if (error) {
        check(!error->text().empty(), "a failure says what went wrong");
        return 0;
    }
    checkOutput(input, sink.bytes, stats);

    // Every kind bridged, with small settings so that small drawings get bridges too.
    BridgeSettings curves;
    curves.kinds = CurveKinds::all();
    curves.bridgeWidth = 0.5;
    curves.thresholds = {1, 2, 4, 6, 8};
    curves.edgeDistance = 0.5;
    curves.contours = size % 2 == 1;  // half the inputs joined into contours
    // And the placement rules, in turns that every size gives one of.
    const std::size_t turn = size % 7;
    curves.kerf = turn % 2 == 1 ? 0.1 : 0;
    curves.spacing = turn >= 3 ? 1.5 : 0;
    curves.cornerClearance = turn % 3 == 1 ? 0.3 : 0;
    curves.skipHoles = turn >= 4;
    curves.blocks = turn % 2 == 0;
    // Lengths given in millimetres on one turn: they go into whatever units the drawing names.
    if (turn == 5) curves.givenIn = LengthUnit::Millimetre;
    MemorySource again(input);
    BoundedSink curveSink;
    ConversionStats curveStats;
    const auto curveError = convertDxf(again, curveSink, curves, "fuzz.dxf", &curveStats);
    checkParts(input, curves, curveError, curveSink.bytes, curveStats);
    checkOnePass(input, curves, curveError, curveSink.bytes);
    if (curveError) {
        check(!curveError->text().empty(), "a failure says what went wrong");
    } else {
        checkOutput(input, curveSink.bytes, curveStats);
        // A report and a preview, on a third of the inputs: they cost the most.
        if (size % 3 == 0) checkSideOutputs(input, curves);
    }

    const std::size_t eof = endOfFilePair(input);
    check(eof != std::string_view::npos, "success needs an end-of-file marker");
    MemorySource cut(input.substr(0, eof));
    MemorySink cutSink;
    check(convertDxf(cut, cutSink, {}, "cut.dxf").has_value(), "a drawing cut before its end never converts");
    return 0;
}
