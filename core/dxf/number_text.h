#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace talvor {

// A decimal number as people write it in a DXF value or a settings box:
// optional sign, digits with an optional point, optional exponent, blanks around.
// No inf or nan, no hex, no group separators, no comma; never the locale's rules.
std::optional<double> parseNumber(std::string_view text);

// A handle: hexadecimal digits in either case, blanks around ignored.
// Empty texts and texts with any other character are not handles.
enum class HandleParse { Ok, NotHandle, TooLarge };
HandleParse parseHandle(std::string_view text, std::uint64_t& value);

// Room for the longest shortest-round-trip double and for a 64-bit handle.
inline constexpr std::size_t kNumberTextSize = 32;

// The shortest text that reads back as the same double; returns its length.
std::size_t formatNumber(double value, char* out);

// Upper-case hexadecimal without leading zeros; returns its length.
std::size_t formatHandle(std::uint64_t value, char* out);

}  // namespace talvor
