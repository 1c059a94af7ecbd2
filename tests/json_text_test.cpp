#include "json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

namespace talvor {
namespace {

TEST(JsonText, StringsAreEscapedAndAlwaysUtf8) {
    const struct {
        std::string text, written;
    } cases[] = {
        {"CUT", "\"CUT\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"tab\there\r\n", "\"tab\\there\\r\\n\""},
        {std::string("\x01", 1), "\"\\u0001\""},
        {"\xE5\xB9\x85", "\"\xE5\xB9\x85\""},                // 幅, kept as it is
        {"\x95\x9D", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},        // Shift-JIS bytes: each replaced
        {"\xE5\xB9", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},        // a sequence cut short
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate is no character
    };
    for (const auto& c : cases) {
        std::string out;
        json_text::string(out, c.text);
        EXPECT_EQ(out, c.written) << c.text;
        EXPECT_TRUE(nlohmann::json::accept(out)) << out;
    }
}

TEST(JsonText, NumbersReadBackExactly) {
    for (const double v : {0.0, -0.0, 1.0, 300.0, 0.1, 1e-5, 123456.789, 1e21, -2.5e-300, 5e-324, 1.7976931348623157e308}) {
        std::string out;
        json_text::number(out, v);
        const nlohmann::json read = nlohmann::json::parse(out);
        ASSERT_TRUE(read.is_number_float()) << out;
        EXPECT_EQ(read.get<double>(), v) << out;
    }
    for (const double v : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        std::string out;
        json_text::number(out, v);
        EXPECT_EQ(out, "null");
    }
    std::string count;
    json_text::integer(count, 18446744073709551615u);
    EXPECT_EQ(count, "18446744073709551615");
}

}  // namespace
}  // namespace talvor
