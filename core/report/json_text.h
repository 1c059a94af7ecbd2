#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vec.h"

namespace talvor {

// JSON values appended to a text, for a report written entity by entity: no
// document tree, no allocation beyond the text's own growth.
namespace json_text {

// A string, escaped; bytes that are not UTF-8 become U+FFFD, never refused.
void string(std::string& out, std::string_view text);
// The shortest digits that read back as the same double, always with a point or
// an exponent (a length stays a number with a fraction); null where it is not finite.
void number(std::string& out, double value);
void integer(std::string& out, std::uint64_t value);
// A point as [x,y].
void point(std::string& out, Vec2 p);
// `"name":`, for the names of the program's own, which need no escaping.
void key(std::string& out, std::string_view name);

}  // namespace json_text

}  // namespace talvor
