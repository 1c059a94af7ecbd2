#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "conversion_error.h"

namespace talvor {

// What a file of this program's formats is kept to: a plan saved beside a
// drawing of millions of contours fits, and nothing else can take the memory.
inline constexpr std::uint64_t kMaxDocumentBytes = std::uint64_t{256} << 20;
// Deeper than any of the formats nests; deeper still is no file of ours.
inline constexpr int kMaxDocumentDepth = 32;

// A JSON file as read, with the lines its parts start on, for messages.
struct JsonDocument {
    nlohmann::json value;
    // The line of each object in a list of the top object ("contours"), in order.
    std::vector<std::uint64_t> recordLines;
    // The line of each key of the objects the top object holds ("settings").
    std::map<std::string, std::uint64_t> settingLines;

    std::uint64_t lineOfRecord(std::size_t k) const { return k < recordLines.size() ? recordLines[k] : 0; }
    std::uint64_t lineOfSetting(const std::string& key) const;
};

// A JSON file of one of this program's formats: `format` names it ("a bridge
// plan"), `tag` is the value its "format" key holds, `version` the one this
// program reads. Anything else fails, naming the file, the line where it can,
// and why: a file that cannot be opened, that is no regular file (a device or a
// FIFO would be read without end or wait for ever), that is larger or nests
// deeper than any file of ours, or that is no JSON.
std::variant<JsonDocument, ConversionError> readJsonDocument(const std::string& path, const std::string& format,
                                                             const std::string& tag, int version);

// The same of a text already read (a store's copy): nullopt with `why` where it is none.
std::optional<JsonDocument> parseJsonDocument(const std::string& text, std::uint64_t& line, std::string& why);

// The text of `document` written beside `path` and renamed into place once whole.
std::optional<ConversionError> writeTextFile(const std::string& path, const std::string& text);

}  // namespace talvor
