/*
 * Converts one file into another by path: it checks the output path, scans the input for a handle
 * plan, restarts it, then writes through an OutputFile and commits. The output is created only
 * once the scan has succeeded. The first step to fail ends the run with its error.
 */
#include "conversion_run.h"

#include <sys/stat.h>

#include "conversion.h"
#include "file_identity.h"
#include "file_io.h"
#include "output_file.h"

namespace talvor {

ConversionRun::ConversionRun(const BridgeSettings& settings, std::string inputPath, std::string outputPath)
    : settings_(settings), input_(std::move(inputPath)), output_(std::move(outputPath)) {}

ConversionError ConversionRun::error(ErrorKind kind, const std::string& file, std::string detail) const {
    return ConversionError{kind, file, 0, std::move(detail)};
}

std::optional<ConversionError> ConversionRun::checkOutputPath() const {
    if (sameFile(input_, output_)) return error(ErrorKind::SameFile, output_, {});
    struct stat st {};
    // A failed stat, as for an output that does not exist yet, is no error here: create() reports
    // what cannot be made.
    if (::stat(output_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        return error(ErrorKind::CannotCreateOutput, output_, "it is a directory");
    }
    return std::nullopt;
}

std::optional<ConversionError> ConversionRun::run() {
    if (auto fault = checkOutputPath()) return fault;
    FileSource source;
    if (!source.open(input_)) return error(ErrorKind::CannotOpenInput, input_, source.errorText());
    struct stat st {};
    // POSIX lets a directory be opened read-only, so the open descriptor is checked here, before
    // the scan reads from it.
    if (::fstat(source.fd(), &st) == 0 && S_ISDIR(st.st_mode)) {
        return error(ErrorKind::CannotReadInput, input_, "it is a directory");
    }

    PairReader reader(source);
    HandlePlan plan;
    if (auto fault = scanMaxHandle(reader, settings_, input_, plan)) return fault;
    if (!reader.restart()) return error(ErrorKind::CannotReadInput, input_, source.errorText());

    OutputFile output(output_);
    if (!output.create()) return error(ErrorKind::CannotCreateOutput, output_, output.errorText());
    PairWriter writer(output.sink());
    if (auto fault = writeConversion(reader, writer, settings_, plan, input_, &stats_)) {
        // A write failure belongs to the output file, not to the input line it was at.
        if (fault->kind == ErrorKind::CannotWriteOutput) {
            fault->file = output_;
            fault->line = 0;
        }
        return fault;
    }
    // stats_ is already filled by now, so it holds the finished pass's counts even when the commit
    // fails.
    if (!output.commit()) return error(ErrorKind::CannotWriteOutput, output_, output.errorText());
    return std::nullopt;
}

}  // namespace talvor
