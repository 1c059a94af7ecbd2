#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "cli_options.h"
#include "conversion_run.h"
#include "settings_texts.h"

namespace {

constexpr int kConverted = 0;
constexpr int kConversionFailed = 1;
constexpr int kUsageError = 2;

int usageError(const std::string& problem) {
    std::fprintf(stderr, "talvor-cli: %s\nTry 'talvor-cli --help' for more information.\n", problem.c_str());
    return kUsageError;
}

void printSummary(const talvor::CliOptions& options, const talvor::ConversionStats& stats) {
    std::printf("%s -> %s: %llu lines read, %llu segments written, %llu bridges made, %llu other entities copied\n",
                options.input.c_str(), options.output.c_str(), static_cast<unsigned long long>(stats.linesRead),
                static_cast<unsigned long long>(stats.segmentsWritten),
                static_cast<unsigned long long>(stats.bridgesMade),
                static_cast<unsigned long long>(stats.entitiesCopied));
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    talvor::CliOptions options;
    std::string problem;
    if (!talvor::parseCliOptions(args, options, problem)) return usageError(problem);
    if (options.help) {
        std::fputs(talvor::cliUsage().data(), stdout);
        return kConverted;
    }
    if (options.version) {
        std::puts("talvor-cli " TALVOR_VERSION);
        return kConverted;
    }

    const auto checked = talvor::validateSettings(options.settings);
    if (const auto* fault = std::get_if<talvor::SettingsFault>(&checked)) {
        std::fprintf(stderr, "talvor-cli: %.*s: %.*s\n", static_cast<int>(fault->title.size()), fault->title.data(),
                     static_cast<int>(fault->message.size()), fault->message.data());
        return kUsageError;
    }
    const std::string sameFile = "OUTPUT is the same file as INPUT: " + options.output;
    if (options.input == options.output) return usageError(sameFile);

    talvor::ConversionRun run(std::get<talvor::BridgeSettings>(checked), options.input, options.output);
    if (const auto error = run.run()) {
        // The run itself refuses the input under another name, before it reads or writes anything.
        if (error->kind == talvor::ErrorKind::SameFile) return usageError(sameFile);
        std::fprintf(stderr, "%s\n", error->text().c_str());
        return kConversionFailed;
    }
    if (!options.quiet) printSummary(options, run.stats());
    return kConverted;
}
