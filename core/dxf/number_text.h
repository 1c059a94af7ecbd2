#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace talvor {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number as people write it in a DXF value or a settings box:
// optional sign, digits with an optional point, optional exponent, blanks around.
// No inf or nan, no hex, no group separators, no comma; never the locale's rules.
std::optional<double> parseNumber(std::string_view text);
// The same, noting too whether the text is the one formatNumber writes for the
// value (isShortestText), without looking at it twice.
std::optional<double> parseNumber(std::string_view text, bool& shortest);

// A handle: hexadecimal digits in either case, blanks around ignored.
// Empty texts and texts with any other character are not handles.
enum class HandleParse { Ok, NotHandle, TooLarge };
HandleParse parseHandle(std::string_view text, std::uint64_t& value);

// Room for the longest shortest-round-trip double and for a 64-bit handle, and
// for the formatter's copies of whole blocks of digits past the text's end.
inline constexpr std::size_t kNumberTextSize = 48;

// The shortest text that reads back as the same double, into kNumberTextSize bytes
// at out (all of which it may write); returns its length.
std::size_t formatNumber(double value, char* out);
// The same text, found without first trying it as a short decimal: for values
// computed along a curve, which seldom are one.
std::size_t formatComputedNumber(double value, char* out);

// Whether formatNumber() gives back exactly `text` for the number it reads as,
// so that the text can stand for its value as it is. Plain decimals of at most
// fifteen significant digits in their shortest form ("12.5", "-0.25", "300"):
// no two such decimals read as the same double, so the shortest text of the
// value has these digits, and fixed notation is what to_chars picks for them
// unless scientific is shorter. False for anything else, though some might be.
bool isShortestText(std::string_view text);

// Upper-case hexadecimal without leading zeros, into kNumberTextSize bytes at
// out (the first 16 of which it may write); returns its length.
std::size_t formatHandle(std::uint64_t value, char* out);

}  // namespace talvor
