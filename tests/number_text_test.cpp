/*
 * These tests hold the number and handle conversions to what std::from_chars and std::to_chars do
 * with the same input. Tables of chosen texts fix the edge cases; loops over random input then
 * compare a million or more texts or values with the library's result. The random engines have
 * constant seeds, so a failure comes back on the next run with the same build. The functions are
 * also held to each other: formatted text must parse back to its value, and isShortestText must
 * agree with both the formatter and the flag that parseNumber sets.
 */
#include "number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

namespace talvor {
namespace {

TEST(ParseNumber, AcceptsDecimalAndExponentNotation) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"0", 0},        {"12", 12},      {"-3.5", -3.5},   {"+2", 2},      {".5", 0.5},   {"5.", 5},
        {"1e3", 1000},   {"1.5E-2", 0.015}, {"  7 ", 7},    {"\t8\t", 8},   {"-0", 0},     {"00012", 12},
    };
    for (const auto& c : cases) {
        const auto v = parseNumber(c.text);
        ASSERT_TRUE(v) << c.text;
        // Compared with ==, under which 0 and -0 are equal, so the "-0" entry doesn't settle the
        // sign of the zero.
        EXPECT_EQ(*v, c.value) << c.text;
    }
}

TEST(ParseNumber, RejectsEverythingElse) {
    // Some of these would get through a thin wrapper around std::from_chars, which reads "inf" and
    // "nan" and stops quietly at the comma of "1,5". "1e999" must fail as too large for a double
    // rather than become infinity. The last entry is a full-width digit, several bytes long in
    // UTF-8.
    for (const char* text : {"", "   ", "-", "+", ".", "abc", "1,5", "1 000", "1.2.3", "inf", "-inf", "nan",
                             "0x10", "1e", "e5", "+-1", "--1", "1e999", "5a", "１"}) {
        EXPECT_FALSE(parseNumber(text)) << text;
    }
}

// A text with a foreign byte is NotHandle even when the digits before it already overflow, so the
// parser can't stop at the first digit too many: seventeen digits ending in 0 are TooLarge, the
// same length ending in G is not a handle. Leading zeros don't count towards the size. "@" and "`"
// are the bytes just before "A" and "a", where a range check that is off by one would show.
TEST(ParseHandle, HexadecimalOfEitherCase) {
    const struct {
        const char* text;
        HandleParse result;
        std::uint64_t value;
    } cases[] = {
        {"1F", HandleParse::Ok, 0x1F},
        {"2a", HandleParse::Ok, 0x2A},
        {" 10 ", HandleParse::Ok, 0x10},
        {"FFFFFFFFFFFFFFFF", HandleParse::Ok, 0xFFFFFFFFFFFFFFFF},
        {"10000000000000000", HandleParse::TooLarge, 0},
        {"", HandleParse::NotHandle, 0},
        {"1G", HandleParse::NotHandle, 0},
        {"-1", HandleParse::NotHandle, 0},
        {"1 2", HandleParse::NotHandle, 0},
        {"00000000000000000000001f", HandleParse::Ok, 0x1F},
        {"FFFFFFFFFFFFFFFF0", HandleParse::TooLarge, 0},
        {"FFFFFFFFFFFFFFFFG", HandleParse::NotHandle, 0},
        {"@", HandleParse::NotHandle, 0},
        {"`", HandleParse::NotHandle, 0},
    };
    for (const auto& c : cases) {
        std::uint64_t value = 0;
        EXPECT_EQ(parseHandle(c.text, value), c.result) << c.text;
        // What value holds after a failure is left open here; only the result code is checked.
        if (c.result == HandleParse::Ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

std::string formatted(double v) {
    // The buffer has no terminating null that the test relies on: what formatNumber returns bounds
    // the string.
    char buf[kNumberTextSize];
    return std::string(buf, formatNumber(v, buf));
}

TEST(FormatNumber, ShortestTextThatReadsBack) {
    EXPECT_EQ(formatted(47.5), "47.5");
    EXPECT_EQ(formatted(100), "100");
    EXPECT_EQ(formatted(-0.1), "-0.1");
    EXPECT_EQ(formatted(6.123233995736766e-17), "6.123233995736766e-17");
    for (double v : {1.0 / 3, 254.0 + 1.0 / 6, -1e-300, std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::denorm_min()}) {
        const std::string text = formatted(v);
        // Strictly less, so even the longest of these texts leaves a byte of the buffer unused.
        EXPECT_LT(text.size(), kNumberTextSize);
        EXPECT_EQ(parseNumber(text), v) << text;
    }
}

std::string formattedAsComputed(double v) {
    char buf[kNumberTextSize];
    return std::string(buf, formatComputedNumber(v, buf));
}

// The short-decimal path and the Dragonbox layout must give exactly the
// standard library's text, on three million values of every kind, whichever
// is tried first.
TEST(FormatNumber, SameTextAsTheStandardLibrary) {
    std::mt19937_64 random(7);
    std::vector<double> values{0.0,    -0.0,   1,      10,     1e4,    1e5,    1.2e6,  1e15,   1125899906842623,
                               1125899906842624, 0.1, 0.001, 1e-4, 1.5e-5, 1e-22, 1e-23, 5e-324, 0.30000000000000004,
                               -47.5, 254.16666666666666, 1e300, -1e-300, 9007199254740994.0, 1e16, 1e17,
                               1.2345e16, 123456789012345680.0, 1e21, 1e23, -2.5e-7, 4.35e-5, 1.7976931348623157e308};
    std::uniform_int_distribution<std::int64_t> mantissa(-99999999999, 99999999999);
    std::uniform_int_distribution<int> places(0, 12);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 1000000; ++i) {
        // Up to eleven digits with up to twelve decimal places, such as 4750 / 10^2 = 47.5: values
        // whose shortest text is a short decimal. The next line scales up to five digits upwards
        // instead, around the point where fixed notation gives way to an exponent.
        values.push_back(static_cast<double>(mantissa(random)) / std::pow(10.0, places(random)));
        values.push_back(static_cast<double>(mantissa(random) % 100000) * std::pow(10.0, places(random)));
        // Any 64 bits taken as a double reach all exponents, subnormal values included, and mostly
        // need 16 or 17 digits. Infinities and NaNs, about one pattern in 2048, are dropped.
        const double any = std::bit_cast<double>(bits(random));
        if (std::isfinite(any)) values.push_back(any);
    }
    for (double v : values) {
        char expected[64];
        const auto end = std::to_chars(expected, expected + sizeof expected, v).ptr;
        // Text is compared, not value, so "-0" and "0" count as different. The bits are printed on
        // failure because they name the exact double.
        ASSERT_EQ(formatted(v), std::string(expected, end)) << std::bit_cast<std::uint64_t>(v);
        ASSERT_EQ(formattedAsComputed(v), std::string(expected, end)) << std::bit_cast<std::uint64_t>(v);
    }
}

// What a number's text means: blanks around it, an optional sign, then a digit
// or a point, and all of it read by the standard library.
std::optional<double> generalReading(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::string_view body = text;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
    // This check keeps out "inf" and "nan", which std::from_chars would accept. It also stops
    // "+-1": once the plus is skipped below, the library would read the rest as -1.
    if (body.empty() || !((body.front() >= '0' && body.front() <= '9') || body.front() == '.')) return std::nullopt;
    // std::from_chars takes a leading minus but no plus, so a plus is stepped over. The text can't
    // be empty here, since body, a part of it, isn't.
    const char* first = text.front() == '+' ? text.data() + 1 : text.data();
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), value);
    // The library stops at the first byte it can't use and still reports success, as at the second
    // point of "1.2.3", so the end has to be reached as well.
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// The plain-decimal path must read exactly what the general reader reads.
TEST(ParseNumber, SameValueAsTheStandardLibrary) {
    std::mt19937_64 random(11);
    std::uniform_int_distribution<std::uint64_t> digits(0, 9999999999999999999ull);
    std::uniform_int_distribution<int> length(1, 19), point(0, 19);
    for (int i = 0; i < 1000000; ++i) {
        // Cutting a number of up to nineteen digits to a random length gives 1 to 19 digits, both
        // below and above what a double holds exactly.
        std::string text = std::to_string(digits(random)).substr(0, static_cast<std::size_t>(length(random)));
        const auto at = static_cast<std::size_t>(point(random));
        // A position of 0 gives ".123" and one equal to the length gives "123."; a larger one
        // leaves the text a whole number.
        if (at <= text.size()) text.insert(at, ".");
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(parseNumber(text), expected) << text;
        ASSERT_EQ(parseNumber("-" + text), -expected) << text;
        // One byte changed: still what the general reader makes of it.
        std::string changed = text;
        // The slash and the colon are the neighbours of 0 and 9 in ASCII. The slash also ends the
        // \x80 escape, as it is no hexadecimal digit.
        constexpr std::string_view kOdd = "e.-+ x\x80/:0";
        changed[random() % changed.size()] = kOdd[random() % kOdd.size()];
        ASSERT_EQ(parseNumber(changed), generalReading(changed)) << changed;
    }
}

// A text taken for its own shortest form is written unchanged in place of its
// value, so it must be exactly what the formatter writes; and it should be taken
// for every plain decimal of fifteen significant digits or fewer that is.
// Every text of hexadecimal digits (either case, leading zeros, an odd byte now
// and then) reads as std::from_chars reads it.
TEST(ParseHandle, SameValueAsTheStandardLibrary) {
    std::mt19937_64 random(17);
    const std::string_view digits = "0123456789abcdefABCDEF";
    const std::string_view odd = "g:/@`G-";
    for (int i = 0; i < 2'000'000; ++i) {
        std::string text(static_cast<std::size_t>(random() % 4 == 0 ? random() % 4 : 0), '0');
        // One to seventeen digits: a seventeenth overflows 64 bits unless the first one is zero.
        for (auto n = 1 + random() % 17; n > 0; --n) text += digits[random() % digits.size()];
        if (random() % 16 == 0) text[random() % text.size()] = odd[random() % odd.size()];
        std::uint64_t expected = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), expected, 16);
        const bool allHex = text.find_first_not_of(digits) == std::string::npos;
        // The foreign byte is asked about first because std::from_chars would read "1G" as 1 and
        // report success.
        const HandleParse want = !allHex                                  ? HandleParse::NotHandle
                                 : ec == std::errc::result_out_of_range ? HandleParse::TooLarge
                                                                          : HandleParse::Ok;
        std::uint64_t value = 0;
        ASSERT_EQ(parseHandle(text, value), want) << text;
        if (want == HandleParse::Ok) {
            ASSERT_EQ(value, expected) << text;
        }
    }
}

TEST(IsShortestText, OnlyWhatTheFormatterWrites) {
    EXPECT_TRUE(isShortestText("12.5"));
    EXPECT_TRUE(isShortestText("-0.25"));
    EXPECT_TRUE(isShortestText("0"));
    EXPECT_TRUE(isShortestText("10000"));     // as long as "1e+04": fixed wins a tie
    EXPECT_FALSE(isShortestText("100000"));   // "1e+05" is shorter
    EXPECT_FALSE(isShortestText("0.0001"));   // "1e-04"
    for (const char* text : {"", "-", ".5", "5.", "05", "1.50", "+1", " 1", "1 ", "1e5", "0.1000000000000000055511151231257827"}) {
        EXPECT_FALSE(isShortestText(text)) << text;
        // Starting from true shows that parseNumber clears the flag itself, also for texts that
        // are no number.
        bool noted = true;
        parseNumber(text, noted);
        EXPECT_FALSE(noted) << text;
    }
    std::mt19937_64 random(13);
    // These ranges also yield forms the formatter never writes: a whole part with leading zeros, a
    // fraction ending in zeros, and, with a fraction size of 0, a bare point at the end.
    std::uniform_int_distribution<int> digit(0, 9), wholeSize(0, 9), fractionSize(0, 12), coin(0, 3);
    const auto digits = [&](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += static_cast<char>('0' + digit(random));
        return text;
    };
    for (int i = 0; i < 2000000; ++i) {
        std::string text = coin(random) == 0 ? "-" : "";
        text += coin(random) == 0 ? "0" : digits(wholeSize(random) + 1);
        if (coin(random) != 0) text += "." + digits(fractionSize(random));
        const auto value = parseNumber(text);
        const bool same = value && formatted(*value) == text;
        // Reading a number notes the same, and reads the same value.
        bool noted = false;
        const auto again = parseNumber(text, noted);
        ASSERT_EQ(noted, isShortestText(text)) << text;
        ASSERT_EQ(again, value) << text;
        // A text accepted as shortest must be exactly the formatter's, whatever its length. The
        // reverse is demanded only below, for up to fifteen significant digits, so a longer text
        // may be its own shortest form and still be turned down.
        if (isShortestText(text)) {
            ASSERT_TRUE(same) << text;
            continue;
        }
        std::string significant;
        for (char c : text) {
            // Zeros count only after the first other digit, and those at the end are dropped next:
            // "0.0250" gives "250", then "25".
            if (c >= '0' && c <= '9' && (c != '0' || !significant.empty())) significant += c;
        }
        while (!significant.empty() && significant.back() == '0') significant.pop_back();
        if (significant.size() <= 15) {
            ASSERT_FALSE(same) << text;
        }
    }
}

TEST(FormatHandle, UpperCaseWithoutLeadingZeros) {
    char buf[kNumberTextSize];
    const struct {
        std::uint64_t value;
        const char* text;
    } cases[] = {{0, "0"}, {1, "1"}, {0x3E9, "3E9"}, {0x80000000, "80000000"}, {~0ull, "FFFFFFFFFFFFFFFF"}};
    for (const auto& c : cases) EXPECT_EQ(std::string(buf, formatHandle(c.value, buf)), c.text);
    // Every length, against the standard library's upper-cased.
    std::mt19937_64 random(5);
    for (int i = 0; i < 1000000; ++i) {
        // Shifting by 0 to 63 bits spreads the values over every length from one digit to sixteen;
        // unshifted random values would nearly all have sixteen or fifteen.
        const std::uint64_t value = random() >> (i % 64);
        char expected[17];
        const auto end = std::to_chars(expected, expected + sizeof expected, value, 16).ptr;
        // std::to_chars writes lower-case letters. The digits lie below "a" in ASCII and pass
        // unchanged.
        std::transform(expected, end, expected, [](char c) { return c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c; });
        ASSERT_EQ(std::string(buf, formatHandle(value, buf)), std::string(expected, end)) << value;
    }
}

}  // namespace
}  // namespace talvor
