#include "json_document.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "output_file.h"

namespace talvor {
namespace {

// The line a byte offset of the text lies on.
std::uint64_t lineAt(const std::string& text, std::size_t offset) {
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size()));
    return 1 + static_cast<std::uint64_t>(std::count(text.begin(), end, '\n'));
}

}  // namespace

std::variant<nlohmann::json, ConversionError> readJsonDocument(const std::string& path, const std::string& format,
                                                               const std::string& tag, int version) {
    using nlohmann::json;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ConversionError{ErrorKind::CannotOpenInput, path, 0, std::strerror(errno)};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    const auto fault = [&](std::uint64_t line, std::string why) {
        return ConversionError{ErrorKind::UnusableFile, path, line, std::move(why)};
    };
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& e) {
        return fault(lineAt(text, e.byte > 0 ? e.byte - 1 : 0), "not " + format + ": it is no JSON");
    }
    if (!document.is_object() || document.value("format", "") != tag) {
        return fault(0, "not " + format + ": its \"format\" is not \"" + tag + "\"");
    }
    if (!document.contains("version") || document.at("version") != version) {
        return fault(0, format + " of version " + (document.contains("version") ? document.at("version").dump() : "none") +
                            "; this program reads version " + std::to_string(version));
    }
    return document;
}

std::optional<ConversionError> writeTextFile(const std::string& path, const std::string& text) {
    OutputFile file(path);
    if (!file.create()) return ConversionError{ErrorKind::CannotCreateOutput, path, 0, file.errorText()};
    if (!file.sink().write(text.data(), text.size())) {
        return ConversionError{ErrorKind::CannotWriteOutput, path, 0, file.sink().errorText()};
    }
    if (!file.commit()) return ConversionError{ErrorKind::CannotWriteOutput, path, 0, file.errorText()};
    return std::nullopt;
}

}  // namespace talvor
