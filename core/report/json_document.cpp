#include "json_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "output_file.h"

namespace talvor {
namespace {

// The lines of a text's parts, and how deep it nests, read before it is parsed:
// the parser's values are freed by recursion, so a text nested a million deep
// is refused here, and the parser never sees it.
struct Outline {
    std::vector<std::uint64_t> recordLines;
    std::map<std::string, std::uint64_t> settingLines;
    std::uint64_t tooDeepAt = 0;  // the line where the text nests too deep; 0: it does not
};

Outline outlineOf(const std::string& text) {
    Outline out;
    std::vector<char> open;  // '{' or '[' of each level
    std::uint64_t line = 1;
    std::string lastString;
    std::uint64_t lastStringLine = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (c == '"') {
            const std::size_t from = i + 1;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
                if (i < text.size() && text[i] == '\n') ++line;
            }
            lastString.assign(text, from, std::min(i, text.size()) - from);
            lastStringLine = line;
        } else if (c == ':') {
            if (open.size() == 2 && open.back() == '{') out.settingLines.emplace(lastString, lastStringLine);
        } else if (c == '{' || c == '[') {
            if (c == '{' && open.size() == 2 && open.back() == '[') out.recordLines.push_back(line);
            open.push_back(c);
            if (open.size() > static_cast<std::size_t>(kMaxDocumentDepth)) {
                out.tooDeepAt = line;
                return out;
            }
        } else if ((c == '}' || c == ']') && !open.empty()) {
            open.pop_back();
        }
    }
    return out;
}

// The line a byte offset of the text lies on.
std::uint64_t lineAt(const std::string& text, std::size_t offset) {
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size()));
    return 1 + static_cast<std::uint64_t>(std::count(text.begin(), end, '\n'));
}

// The whole of a regular file, read without following it into a device or a
// FIFO, and no longer than any file of ours; nullopt with `why` otherwise.
std::optional<std::string> readWholeFile(const std::string& path, std::string& why) {
    // Not blocking: opening a FIFO would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = std::string("cannot open it: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) != 0) {
        why = std::string("cannot read it: ") + std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        why = "it is a directory";
    } else if (!S_ISREG(st.st_mode)) {
        why = "it is not a regular file (a device, FIFO or socket)";
    } else if (static_cast<std::uint64_t>(st.st_size) > kMaxDocumentBytes) {
        why = "it is larger than " + std::to_string(kMaxDocumentBytes >> 20) + " MiB, more than any file of its kind";
    } else {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);  // a file that shrank as it was read is read as it now is
    }
    ::close(fd);
    if (!why.empty()) return std::nullopt;
    return text;
}

}  // namespace

std::uint64_t JsonDocument::lineOfSetting(const std::string& key) const {
    const auto at = settingLines.find(key);
    return at == settingLines.end() ? 0 : at->second;
}

std::optional<JsonDocument> parseJsonDocument(const std::string& text, std::uint64_t& line, std::string& why) {
    using nlohmann::json;
    Outline outline = outlineOf(text);
    if (outline.tooDeepAt > 0) {
        line = outline.tooDeepAt;
        why = "it nests deeper than " + std::to_string(kMaxDocumentDepth) + " levels";
        return std::nullopt;
    }
    JsonDocument document;
    try {
        document.value = json::parse(text);
    } catch (const json::parse_error& e) {
        line = lineAt(text, e.byte > 0 ? e.byte - 1 : 0);
        why = "it is no JSON";
        return std::nullopt;
    } catch (const json::exception& e) {
        // A number beyond a double's range: the parser names it after "parsing".
        const std::string said = e.what();
        const std::size_t at = said.find("parsing ");
        line = 0;
        why = "it holds a number beyond the range of a double" +
              (at == std::string::npos ? std::string() : " (" + said.substr(at + 8) + ")");
        return std::nullopt;
    }
    document.recordLines = std::move(outline.recordLines);
    document.settingLines = std::move(outline.settingLines);
    return document;
}

std::variant<JsonDocument, ConversionError> readJsonDocument(const std::string& path, const std::string& format,
                                                             const std::string& tag, int version) {
    const auto fault = [&](std::uint64_t line, std::string why) {
        return ConversionError{ErrorKind::UnusableFile, path, line, std::move(why)};
    };
    std::string why;
    const auto text = readWholeFile(path, why);
    if (!text) return fault(0, why);
    std::uint64_t line = 0;
    auto document = parseJsonDocument(*text, line, why);
    if (!document) return fault(line, "not " + format + ": " + why);
    const nlohmann::json& value = document->value;
    const auto named = value.is_object() ? value.find("format") : value.end();
    if (!value.is_object() || named == value.end() || !named->is_string() || named->get<std::string>() != tag) {
        return fault(0, "not " + format + ": its \"format\" is not \"" + tag + "\"");
    }
    const auto given = value.find("version");
    if (given == value.end() || !given->is_number_integer() || *given != version) {
        const std::string said = given == value.end() ? "none" : given->is_primitive() ? given->dump() : "that is no number";
        return fault(0, format + " of version " + said + "; this program reads version " + std::to_string(version));
    }
    return std::move(*document);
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
