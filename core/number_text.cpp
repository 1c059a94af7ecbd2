/*
 * Converts numbers and hexadecimal handles between text and values. Parsing ignores blanks around
 * the text and succeeds only if the rest is used up to its last character; formatting fills the
 * caller's buffer and returns the length, with no terminating zero.
 */
#include "number_text.h"

#include <charconv>

namespace talvor {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> parseNumber(std::string_view text) {
    text = trimBlanks(text);
    std::string_view body = text;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
    // from_chars would also take "inf", "nan" and "-" before a "+"; only a digit
    // or a point may follow the sign.
    if (body.empty() || !(isDigit(body.front()) || body.front() == '.')) return std::nullopt;
    // from_chars takes a leading minus but no plus, so "+2.5" is read from the 2.
    const char* first = text.front() == '+' ? text.data() + 1 : text.data();
    const char* last = text.data() + text.size();
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // Trailing text, as in "1.5x", and values outside the range of double both fail.
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

HandleParse parseHandle(std::string_view text, std::uint64_t& value) {
    text = trimBlanks(text);
    if (text.empty()) return HandleParse::NotHandle;
    // Checking every character first keeps the failures apart: TooLarge then means real hex text
    // above 64 bits, such as 1 followed by sixteen zeros.
    for (char c : text) {
        const bool hex = isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!hex) return HandleParse::NotHandle;
    }
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, value, 16);
    if (ec == std::errc::result_out_of_range) return HandleParse::TooLarge;
    return ec == std::errc() && ptr == last ? HandleParse::Ok : HandleParse::NotHandle;
}

std::size_t formatNumber(double value, char* out) {
    const auto result = std::to_chars(out, out + kNumberTextSize, value);
    return static_cast<std::size_t>(result.ptr - out);
}

std::size_t formatHandle(std::uint64_t value, char* out) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char reversed[16];
    std::size_t n = 0;
    // Digits come out lowest first, at most 16: 0x2AF gives F, A, 2, reversed below. Testing last
    // lets zero yield "0".
    do {
        reversed[n++] = kDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (std::size_t i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
    return n;
}

}  // namespace talvor
