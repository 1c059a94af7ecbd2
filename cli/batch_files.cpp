#include "batch_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>


namespace talvor {
namespace fs = std::filesystem;
namespace {

bool fail(std::string& problem, std::string text) {
    problem = std::move(text);
    return false;
}

bool isDxfName(const fs::path& path) {
    std::string extension = path.extension().string();
    // Lower-cased first, so PART.DXF counts too. The parameter is unsigned char because tolower is
    // undefined for negative values other than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".dxf";
}

// Earlier results lying among the drawings are not drawings to bridge again:
// those with the suffix, and those in the output folder or below it.
bool isEarlierResult(const fs::path& path, const CliOptions& options, const fs::path& outputDir) {
    if (!options.suffix.empty() && path.stem().string().ends_with(options.suffix)) return true;
    if (outputDir.empty()) return false;
    std::error_code error;
    for (fs::path folder = path.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        if (fs::equivalent(folder, outputDir, error)) return true;
        if (folder == folder.parent_path()) break;
    }
    return false;
}

// An input, and where below the output folder its result goes.
struct Found {
    std::string input;
    fs::path below;
};

// The folder's own name: its files keep the folders from it down, so that two
// folders named on one command line keep apart.
fs::path folderName(const fs::path& folder) {
    fs::path full = fs::absolute(folder).lexically_normal();
    if (!full.has_filename()) full = full.parent_path();
    return full.filename();
}

bool readFolder(const fs::path& folder, const CliOptions& options, const fs::path& outputDir,
                std::vector<Found>& inputs, std::string& problem) {
    std::error_code error;
    std::vector<Found> found;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && isDxfName(it->path()) && !isEarlierResult(it->path(), options, outputDir)) {
            found.push_back({it->path().string(), folderName(folder) / it->path().lexically_relative(folder)});
        }
    }
    if (error) return fail(problem, "cannot read the folder " + folder.string() + ": " + error.message());
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.input < b.input; });
    inputs.insert(inputs.end(), found.begin(), found.end());
    return true;
}

bool collectInputs(const CliOptions& options, std::vector<Found>& inputs, std::string& problem) {
    const fs::path outputDir = options.outputDir;
    for (const std::string& given : options.inputs) {
        if (given == "-") return fail(problem, "the standard input cannot be one of many files");
        std::error_code error;
        if (!fs::is_directory(given, error)) {
            // One that cannot be read fails alone, when its turn comes.
            inputs.push_back({given, fs::path(given).filename()});
        } else if (!options.recursive) {
            return fail(problem, given + " is a folder: give -r to convert the .dxf files in it");
        } else if (!readFolder(given, options, outputDir, inputs, problem)) {
            return false;
        }
    }
    if (inputs.empty()) return fail(problem, "no .dxf file found in the folders given");
    return true;
}

// Where an output would land, whether or not it exists yet.
std::string place(const std::string& path) {
    std::error_code error;
    // weakly_canonical resolves the part of the path that exists and tidies up the rest, so
    // out/part.dxf and out/./part.dxf give one key.
    const fs::path full = fs::weakly_canonical(fs::absolute(path), error);
    return error ? path : full.string();
}

// A file as the system knows it, whatever its path: links and other spellings agree.
using Identity = std::pair<dev_t, ino_t>;

std::optional<Identity> identity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return Identity{st.st_dev, st.st_ino};
}

// All inputs are identified before the first output is looked at, because the output of one file
// may be the input of a later one.
bool checkTargets(const std::vector<BatchFile>& files, std::string& problem) {
    std::set<Identity> inputs;
    for (const BatchFile& file : files) {
        if (const auto id = identity(file.input)) inputs.insert(*id);
    }
    std::map<std::string, const BatchFile*> byOutput;
    for (const BatchFile& file : files) {
        // emplace keeps the first entry, so `at` leads to the earlier file of a clash: with -o
        // out, a/part.dxf and b/part.dxf both land on out/part.dxf.
        const auto [at, fresh] = byOutput.emplace(place(file.output), &file);
        if (!fresh) {
            return fail(problem, at->second->input + " and " + file.input + " would both be written to " + file.output);
        }
        // An output that does not exist yet has no identity and so cannot be an input.
        const auto id = identity(file.output);
        if (id && inputs.count(*id)) return fail(problem, file.output + " would be written over an input");
    }
    return true;
}

}  // namespace

std::string suffixed(const std::string& path, const std::string& suffix) {
    const fs::path p(path);
    // Only the last extension is split off: a.b.dxf becomes a.b-bridged.dxf, and a name without
    // one just gets the suffix at its end.
    return (p.parent_path() / (p.stem().string() + suffix + p.extension().string())).string();
}

bool planBatch(const CliOptions& options, std::vector<BatchFile>& files, std::string& problem) {
    std::error_code error;
    if (!options.outputDir.empty() && !fs::is_directory(options.outputDir, error)) {
        return fail(problem, "-o " + options.outputDir + ": no such folder");
    }
    std::vector<Found> inputs;
    if (!collectInputs(options, inputs, problem)) return false;
    for (const auto& [input, below] : inputs) {
        BatchFile file;
        file.input = input;
        if (options.outputDir.empty()) {
            file.output = suffixed(input, options.suffix);
        } else {
            file.output = (fs::path(options.outputDir) / below).string();
        }
        const auto size = fs::file_size(input, error);
        file.size = error ? 0 : size;
        files.push_back(std::move(file));
    }
    return checkTargets(files, problem);
}

}  // namespace talvor
