#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge_settings.h"
#include "conversion_error.h"
#include "file_io.h"
#include "one_pass_conversion.h"
#include "output_file.h"
#include "parted_conversion.h"
#include "progress_source.h"
#include "section_passes.h"

namespace talvor {

// One conversion of an input file into an output file. Where the new handles can
// be numbered as the output is written, one pass over the input writes it; else
// the input is read through once before the output is created. Either way a
// faulty input never touches the output, which appears only complete. "-" names
// the standard input or output.
class ConversionRun {
public:
    ConversionRun(const BridgeSettings& settings, std::string inputPath, std::string outputPath);

    // Also a JSON report of every entity's fate to `path` ("-": the standard output).
    void setReport(std::string path) { report_ = std::move(path); }
    // A bridge plan of the run: every bridged contour with the bridges it got.
    void setSavePlan(std::string path) {
        savePlan_ = std::move(path);
        settings_.tellsContours = !savePlan_.empty();
    }
    // Also an SVG picture of the bridged drawing to `path`.
    // `all`: entities that are no cut geometry drawn too, as faint dots.
    void setPreview(std::string path, bool all = false) {
        preview_ = std::move(path);
        previewAll_ = all;
    }
    // Plans and reports without writing the DXF; no output path is needed.
    void setDryRun(bool dryRun) { dryRun_ = dryRun; }
    // Also tells `observer` every entity's fate, as the report and preview are told.
    void addObserver(RunObserver* observer) { observers_.add(observer); }
    // Told how far the run has come; when it returns false the run stops with
    // ErrorKind::Cancelled, and nothing is written in place.
    void setProgress(RunProgress progress) { progress_ = std::move(progress); }
    // Converts a large regular file in parts on this many threads (0: the cores;
    // below kLeastThreads, one pass) where the settings allow it, with the same
    // bytes as one pass writes.
    void setThreads(unsigned threads) { threads_ = threads; }
    // The size of a part, for tests that cut small drawings into many.
    void setPartSize(std::size_t bytes) { partSize_ = bytes; }

    // A part's size by default: small enough that the parts in flight stay within a few megabytes.
    static constexpr std::size_t kPartSize = std::size_t{128} << 10;
    // Fewer threads convert in one pass.
    static constexpr unsigned kLeastThreads = 2;

    std::optional<ConversionError> run();
    const ConversionStats& stats() const { return stats_; }
    // The parts the drawing was converted in: 0 when in one pass.
    std::size_t parts() const { return parts_; }

private:
    ConversionError error(ErrorKind kind, const std::string& file, std::string detail) const;
    std::optional<ConversionError> checkOutputPath() const;
    std::optional<ConversionError> openInput(FileSource& file, std::unique_ptr<SpooledSource>& spool,
                                             ByteSource*& source) const;
    std::optional<ConversionError> convert(ByteSource& source, const std::string& inputName,
                                           const std::optional<HandleGuess>& guess);
    bool writesInOnePass() const;
    bool writeInOnePass(ByteSource& source, PairReader& reader, const HandleGuess& guess,
                        const std::string& inputName, HandlePlan& plan, bool& planned,
                        std::optional<ConversionError>& fault);
    bool convertsInParts(std::uint64_t size) const;
    bool convertInParts(int fd, std::uint64_t size, const std::string& inputName,
                        std::optional<ConversionError>& fault);
    // A report or a preview, and how its last bytes are written.
    struct SideOutput {
        OutputFile* file;
        std::string name;
        std::function<bool()> finish;
    };
    bool finishParts(const PartedConversion& parts, OutputFile& output, const std::string& inputName,
                     const std::vector<SideOutput>& sides, std::optional<ConversionError>& fault);
    std::optional<ConversionError> putInPlace(OutputFile* output, const std::string& outputName,
                                              const std::string& inputName, const std::vector<SideOutput>& sides) const;
    int passes() const;

    BridgeSettings settings_;
    std::string input_;
    std::string output_;
    std::string report_;
    std::string preview_;
    std::string savePlan_;
    bool previewAll_ = false;
    bool dryRun_ = false;
    ObserverList observers_;
    RunProgress progress_;
    unsigned threads_ = 1;
    std::size_t partSize_ = kPartSize;
    std::size_t parts_ = 0;
    ConversionStats stats_;
};

}  // namespace talvor
