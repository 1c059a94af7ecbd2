#include "number_text.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace talvor {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = 22;
constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;

// Plain decimals ("1234.5678", "-0.25"): an optional minus, then digits with at
// most one point, nothing else, whose digits make an integer of at most 2^53 with
// at most 22 decimals: that integer divided by an exact power of ten is the
// correctly rounded double, since both operands are exact and the division
// rounds once. Nearly every coordinate is one, so it is tried before anything
// else. False when the text needs the general reader.
[[gnu::always_inline]] inline bool parsePlainDecimal(std::string_view text, double& value,
                                                     const char** pointAt = nullptr) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    const char* const first = p;
    const char* point = nullptr;
    std::uint64_t mantissa = 0;  // wraps past 19 digits, which are refused below
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit <= 9) {
            mantissa = mantissa * 10 + digit;
        } else if (*p == '.' && point == nullptr) {
            point = p;
        } else {
            return false;
        }
    }
    const std::size_t decimals = point == nullptr ? 0 : static_cast<std::size_t>(end - point - 1);
    const std::size_t digits = static_cast<std::size_t>(end - first) - (point == nullptr ? 0 : 1);
    if (digits == 0 || digits > 19 || mantissa > kExactMantissa || decimals > static_cast<std::size_t>(kMaxExactPower)) {
        return false;
    }
    const double plain = static_cast<double>(mantissa) / kExactPowers[decimals];
    value = negative ? -plain : plain;
    if (pointAt) *pointAt = point;
    return true;
}

}  // namespace

std::optional<double> parseNumber(std::string_view text) {
    // The Z of nearly every 2-D drawing.
    if (text.size() == 3 && std::memcmp(text.data(), "0.0", 3) == 0) return 0.0;
    if (double plain = 0; parsePlainDecimal(text, plain)) return plain;
    text = trimBlanks(text);
    std::string_view body = text;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
    // from_chars would also take "inf", "nan" and "-" before a "+"; only a digit
    // or a point may follow the sign.
    if (body.empty() || !(isDigit(body.front()) || body.front() == '.')) return std::nullopt;
    if (double plain = 0; parsePlainDecimal(body, plain)) return text.front() == '-' ? -plain : plain;
    const char* first = text.front() == '+' ? text.data() + 1 : text.data();
    const char* last = text.data() + text.size();
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

namespace {

// The value of each hexadecimal digit, either case; 16 for every other byte.
struct HexDigits {
    std::uint8_t value[256] = {};
    constexpr HexDigits() {
        for (int c = 0; c < 256; ++c) {
            value[c] = c >= '0' && c <= '9'   ? static_cast<std::uint8_t>(c - '0')
                       : c >= 'A' && c <= 'F' ? static_cast<std::uint8_t>(c - 'A' + 10)
                       : c >= 'a' && c <= 'f' ? static_cast<std::uint8_t>(c - 'a' + 10)
                                              : 16;
        }
    }
};
constexpr HexDigits kHexDigits;

}  // namespace

HandleParse parseHandle(std::string_view text, std::uint64_t& value) {
    text = trimBlanks(text);
    if (text.empty()) return HandleParse::NotHandle;
    std::uint64_t v = 0;
    std::uint64_t lost = 0;  // the digits shifted out at the top
    for (char c : text) {
        const unsigned digit = kHexDigits.value[static_cast<unsigned char>(c)];
        if (digit > 15) return HandleParse::NotHandle;
        lost |= v >> 60;
        v = (v << 4) | digit;
    }
    if (lost != 0) return HandleParse::TooLarge;
    value = v;
    return HandleParse::Ok;
}

namespace {

#ifdef __SSE2__
// Eight decimal digits of v < 10^8, one in each 16-bit lane, the first in the
// lowest: v's halves of four digits divided by 1000, 100, 10 and 1 at once (by
// rounded reciprocals, each lane then shifted back by what its reciprocal was
// scaled by; exact for every v below 10^8), less ten times the lane before.
__m128i eightDigitLanes(std::uint32_t v) {
    const __m128i value = _mm_cvtsi32_si128(static_cast<int>(v));
    const __m128i high = _mm_srli_epi64(_mm_mul_epu32(value, _mm_set1_epi32(static_cast<int>(0xd1b71759u))), 45);
    const __m128i low = _mm_sub_epi32(value, _mm_mul_epu32(high, _mm_set1_epi32(10000)));
    const __m128i fours = _mm_slli_epi64(_mm_unpacklo_epi16(high, low), 2);
    const __m128i pairs = _mm_unpacklo_epi16(fours, fours);
    const __m128i spread = _mm_unpacklo_epi32(pairs, pairs);
    // 1/1000, 1/100, 1/10 and 1 scaled by 2^23, 2^19, 2^17 and 2^15, rounded up
    // (32768 read unsigned), and what scales each lane back.
    const __m128i reciprocals = _mm_setr_epi16(8389, 5243, 13108, -32768, 8389, 5243, 13108, -32768);
    const __m128i shifts = _mm_setr_epi16(1 << 7, 1 << 11, 1 << 13, -32768, 1 << 7, 1 << 11, 1 << 13, -32768);
    const __m128i prefixes = _mm_mulhi_epu16(_mm_mulhi_epu16(spread, reciprocals), shifts);
    return _mm_sub_epi16(prefixes, _mm_slli_epi64(_mm_mullo_epi16(prefixes, _mm_set1_epi16(10)), 16));
}
#else
// Eight decimal digits of v < 10^8 as eight characters, the first in the lowest
// byte: halved into fours, the fours into twos, the twos into ones, every lane of
// a step at once (the multipliers divide exactly by 100 below 10^4 and by 10
// below 100).
std::uint64_t eightDigits(std::uint32_t v) {
    const std::uint64_t fours = (v / 10000) | (std::uint64_t{v % 10000} << 32);
    const std::uint64_t hundreds = ((fours * 10486) >> 20) & 0x0000007F0000007Full;
    const std::uint64_t twos = hundreds | ((fours - hundreds * 100) << 16);
    const std::uint64_t tens = ((twos * 103) >> 10) & 0x000F000F000F000Full;
    return (tens | ((twos - tens * 10) << 8)) + 0x3030303030303030ull;
}
#endif

constexpr std::uint64_t kPowersOfTen[] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000,
                                          10000000000000,
                                          100000000000000,
                                          1000000000000000,
                                          10000000000000000,
                                          100000000000000000,
                                          1000000000000000000,
                                          10000000000000000000u};

int decimalDigits(std::uint64_t v) {
    const int t = ((64 - std::countl_zero(v | 1)) * 1233) >> 12;  // log10(2) is about 1233 / 4096
    return t + 1 - (v < kPowersOfTen[t] ? 1 : 0);
}

// The decimal digits of v < 10^17 (a double's shortest digits are at most
// seventeen), ending at `end`, with room for 17 bytes before it; returns where
// they start.
constexpr std::size_t kDigitsRoom = 17;
char* digitsEndingAt(std::uint64_t v, char* end) {
    constexpr std::uint64_t kEight = 100000000;
    const std::uint64_t high = v / kEight;
    const auto upper = static_cast<std::uint32_t>(high % kEight), lower = static_cast<std::uint32_t>(v - high * kEight);
    end[-17] = static_cast<char>('0' + high / kEight);
#ifdef __SSE2__
    const __m128i digits = _mm_packus_epi16(eightDigitLanes(upper), eightDigitLanes(lower));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(end - 16), _mm_add_epi8(digits, _mm_set1_epi8('0')));
#else
    const std::uint64_t words[] = {eightDigits(upper), eightDigits(lower)};
    std::memcpy(end - 16, words, sizeof words);
#endif
    return end - decimalDigits(v);
}

// The length of d.ddde+XX for `significant` digits and a decimal exponent.
std::size_t scientificLength(std::size_t significant, int exponent) {
    const int magnitude = std::abs(exponent);
    return significant + (significant > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
}

// The text std::to_chars gives for significand × 10^exponent, the shortest digits
// of a value: fixed notation unless scientific is shorter. A whole number written
// with zeros after its digits is written only when `exact` says those digits are
// the value's: otherwise to_chars writes the double's exact digits there, which
// are as short and closer, and 0 is returned.
std::size_t layOut(bool negative, std::uint64_t significand, int exponent, bool exact, char* out) {
    // Trailing zeros taken off eight, four, two and one at a time: a short decimal
    // scaled up to fifteen digits has a dozen. The shortest digits of a computed
    // value come with theirs taken off already.
    if (exact) {
        for (const auto& [power, digits] : {std::pair<std::uint64_t, int>{100000000, 8}, {10000, 4}, {100, 2}, {10, 1}}) {
            if (significand % power == 0) {
                significand /= power;
                exponent += digits;
            }
        }
    }
    // A block of kBlock bytes copied from any of the digits stays inside the
    // buffer; the output has room for such blocks too.
    constexpr std::size_t kBlock = 20;
    char buffer[kDigitsRoom + kBlock] = {};
    const char* digits = digitsEndingAt(significand, buffer + kDigitsRoom);
    const auto n = static_cast<int>(buffer + kDigitsRoom - digits);
    char* at = out;
    if (negative) *at++ = '-';
    // Fixed-size copies, without a library call each; what lands past `count` is
    // written over or left beyond the text's end.
    const auto copy = [&](const char* from, int count) {
        std::memcpy(at, from, kBlock);
        at += count;
    };
    // The common case, a point among the digits: fixed notation is the shorter.
    if (exponent < 0 && n + exponent > 0) {
        copy(digits, n + exponent);
        *at++ = '.';
        copy(digits + n + exponent, -exponent);
        return static_cast<std::size_t>(at - out);
    }
    const int scientific = n - 1 + exponent;
    const auto scientificSize = static_cast<int>(scientificLength(static_cast<std::size_t>(n), scientific));
    const int fixedSize = exponent >= 0 ? n + exponent : n + exponent > 0 ? n + 1 : 2 - exponent;
    if (exponent > 0 && fixedSize <= scientificSize && !exact) return 0;
    const auto zeros = [&](int count) {
        std::memset(at, '0', kBlock);
        at += count;
    };
    if (scientificSize < fixedSize) {
        *at++ = digits[0];
        if (n > 1) {
            *at++ = '.';
            copy(digits + 1, n - 1);
        }
        const int magnitude = std::abs(scientific);
        *at++ = 'e';
        *at++ = scientific < 0 ? '-' : '+';
        if (magnitude >= 100) *at++ = static_cast<char>('0' + magnitude / 100);
        *at++ = static_cast<char>('0' + magnitude / 10 % 10);
        *at++ = static_cast<char>('0' + magnitude % 10);
    } else if (exponent >= 0) {
        copy(digits, n);
        zeros(exponent);
    } else {
        *at++ = '0';
        *at++ = '.';
        zeros(-(n + exponent));
        copy(digits, n);
    }
    return static_cast<std::size_t>(at - out);
}

// The same text as std::to_chars gives, for values that are a short decimal
// (whole numbers and a few decimals, as most drawing coordinates are), without its
// general algorithm. Scaled by the largest power of ten that keeps it below 2^50,
// such a value rounds to an integer that reads back as it, and no other integer
// does; its trailing zeros tell the fewest decimals. Returns 0 when the general
// algorithm is needed.
std::size_t formatShortDecimal(double value, char* out) {
    constexpr double kMaxDigits = static_cast<double>(std::uint64_t{1} << 50);
    const double magnitude = std::fabs(value);
    if (magnitude == 0) {
        std::size_t size = 0;
        if (std::signbit(value)) out[size++] = '-';
        out[size++] = '0';
        return size;
    }
    if (!(magnitude < kMaxDigits)) return 0;
    // Most coordinates have at most six decimals. Where the value is such a
    // decimal of at most fifteen digits, those digits are its shortest: no other
    // decimal of fifteen digits or fewer reads back as the same double.
    constexpr double kNoFraction = static_cast<double>(std::uint64_t{1} << 52);
    if (magnitude < 1e9) {
        const double micros = (magnitude * 1e6 + kNoFraction) - kNoFraction;
        if (micros != 0 && micros / 1e6 == magnitude) {
            return layOut(std::signbit(value), static_cast<std::uint64_t>(micros), -6, true, out);
        }
    }
    // magnitude is about 2^exponent2; 2^50 is about 1e15. The estimate of the power
    // of ten from the binary exponent is off by at most one either way.
    const int exponent2 = static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7FF) - 1022;
    int k = std::clamp(15 - (exponent2 * 30103) / 100000, 0, kMaxExactPower);
    while (k < kMaxExactPower && magnitude * kExactPowers[k + 1] < kMaxDigits) ++k;
    while (k > 0 && magnitude * kExactPowers[k] >= kMaxDigits) --k;
    // Rounded to the nearest integer, ties to even, as nearbyint rounds but without
    // its library call: below 2^52, adding and taking away 2^52 leaves no fraction.
    const double rounded = (magnitude * kExactPowers[k] + kNoFraction) - kNoFraction;
    if (rounded == 0 || rounded / kExactPowers[k] != magnitude) return 0;

    return layOut(std::signbit(value), static_cast<std::uint64_t>(rounded), -k, true, out);
}

}  // namespace

std::size_t formatNumber(double value, char* out) {
    if (const std::size_t size = formatShortDecimal(value, out)) return size;
    return formatComputedNumber(value, out);
}

std::size_t formatComputedNumber(double value, char* out) {
    // Dragonbox finds no digits in a zero.
    if (value == 0) return formatShortDecimal(value, out);
    if (std::isfinite(value)) {
        // fmt's Dragonbox, with which fmt writes its own shortest texts, finds the
        // digits several times faster than the standard library's general routine.
        const auto decimal = fmt::detail::dragonbox::to_decimal(std::fabs(value));
        if (const std::size_t size = layOut(std::signbit(value), decimal.significand, decimal.exponent, false, out)) {
            return size;
        }
    }
    const auto result = std::to_chars(out, out + kNumberTextSize, value);
    return static_cast<std::size_t>(result.ptr - out);
}

namespace {

// Whether a plain decimal of the digits from `whole` to `end`, its point at
// `point` (or none, at `end`), is the text the formatter writes for its value:
// no zero before the whole digits or after the fraction's, at most fifteen
// significant digits, and no longer than its scientific form.
[[gnu::always_inline]] inline bool isShortestPlain(const char* whole, const char* point, const char* end) {
    const auto wholeSize = static_cast<std::size_t>(point - whole);
    if (wholeSize == 0 || (wholeSize > 1 && *whole == '0')) return false;
    const char* const fraction = point == end ? end : point + 1;
    if (point != end && (fraction == end || end[-1] == '0')) return false;
    const auto fractionSize = static_cast<std::size_t>(end - fraction);
    const bool zero = wholeSize == 1 && *whole == '0';
    if (zero && fractionSize == 0) return true;
    // The significant digits, from the first that is not 0 to the last that is not.
    int exponent = 0;
    std::size_t significant = 0;
    if (!zero) {
        exponent = static_cast<int>(wholeSize) - 1;
        significant = wholeSize + fractionSize;
        if (fractionSize == 0) {
            while (whole[significant - 1] == '0') --significant;
        }
    } else {
        const char* first = fraction;
        while (*first == '0') ++first;
        exponent = -static_cast<int>(first - fraction) - 1;
        significant = static_cast<std::size_t>(end - first);
    }
    return significant <= 15 && static_cast<std::size_t>(end - whole) <= scientificLength(significant, exponent);
}

}  // namespace

bool isShortestText(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    if (p != end && *p == '-') ++p;
    const char* const whole = p;
    while (p != end && isDigit(*p)) ++p;
    const char* const point = p;
    if (p != end) {
        if (*p != '.') return false;
        ++p;
        while (p != end && isDigit(*p)) ++p;
        if (p != end) return false;
    }
    return isShortestPlain(whole, point, end);
}

std::optional<double> parseNumber(std::string_view text, bool& shortest) {
    double plain = 0;
    const char* point = nullptr;
    if (parsePlainDecimal(text, plain, &point)) {
        const char* const end = text.data() + text.size();
        const char* const whole = text.data() + (text.front() == '-' ? 1 : 0);
        shortest = isShortestPlain(whole, point ? point : end, end);
        return plain;
    }
    shortest = isShortestText(text);
    return parseNumber(text);
}

std::size_t formatHandle(std::uint64_t value, char* out) {
    const auto n = static_cast<std::size_t>(16 - std::countl_zero(value | 1) / 4);
#ifdef __SSE2__
    // All sixteen digits at once, the highest first: the bytes in reverse, each
    // split into its two nibbles, each nibble turned into its character.
    const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(__builtin_bswap64(value)));
    const __m128i low = _mm_set1_epi8(0x0F);
    const __m128i nibbles = _mm_unpacklo_epi8(_mm_and_si128(_mm_srli_epi16(bytes, 4), low), _mm_and_si128(bytes, low));
    const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(nibbles, _mm_set1_epi8(9)), _mm_set1_epi8('A' - '0' - 10));
    // The digits in the middle of 48 bytes, so that the 16 copied from the first
    // of the n that count stay inside: what lands past n is left beyond the text.
    char all[48];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(all + 16),
                     _mm_add_epi8(_mm_add_epi8(nibbles, _mm_set1_epi8('0')), letters));
    std::memcpy(out, all + 32 - n, 16);
#else
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (std::size_t i = n; i-- > 0; value >>= 4) out[i] = kDigits[value & 0xF];
#endif
    return n;
}

}  // namespace talvor
