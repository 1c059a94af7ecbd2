#include "number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
        EXPECT_EQ(*v, c.value) << c.text;
    }
}

TEST(ParseNumber, RejectsEverythingElse) {
    for (const char* text : {"", "   ", "-", "+", ".", "abc", "1,5", "1 000", "1.2.3", "inf", "-inf", "nan",
                             "0x10", "1e", "e5", "+-1", "--1", "1e999", "5a", "１"}) {
        EXPECT_FALSE(parseNumber(text)) << text;
    }
}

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
    };
    for (const auto& c : cases) {
        std::uint64_t value = 0;
        EXPECT_EQ(parseHandle(c.text, value), c.result) << c.text;
        if (c.result == HandleParse::Ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

std::string formatted(double v) {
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
        EXPECT_LT(text.size(), kNumberTextSize);
        EXPECT_EQ(parseNumber(text), v) << text;
    }
}

TEST(FormatHandle, UpperCaseWithoutLeadingZeros) {
    char buf[kNumberTextSize];
    const struct {
        std::uint64_t value;
        const char* text;
    } cases[] = {{0, "0"}, {1, "1"}, {0x3E9, "3E9"}, {0x80000000, "80000000"}, {~0ull, "FFFFFFFFFFFFFFFF"}};
    for (const auto& c : cases) EXPECT_EQ(std::string(buf, formatHandle(c.value, buf)), c.text);
}

}  // namespace
}  // namespace talvor
