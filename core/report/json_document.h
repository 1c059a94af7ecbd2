#pragma once

#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "conversion_error.h"

namespace talvor {

// A JSON file of one of this program's formats: `format` names it ("a bridge
// plan"), `tag` is the value its "format" key holds, `version` the one this
// program reads. Anything else fails, naming the file, the line where it can,
// and why.
std::variant<nlohmann::json, ConversionError> readJsonDocument(const std::string& path, const std::string& format,
                                                               const std::string& tag, int version);

// The text of `document` written beside `path` and renamed into place once whole.
std::optional<ConversionError> writeTextFile(const std::string& path, const std::string& text);

}  // namespace talvor
