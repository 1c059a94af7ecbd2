#include "entity_record.h"

#include <gtest/gtest.h>

#include <string>

#include "pair_stream.h"

namespace talvor {
namespace {

// A code may be copied as it is only where it is what the writer would write.
TEST(EntityRecord, CanonicalExactlyWhereTheWriterWritesTheSameCode) {
    const std::string alphabet = " 0123456789x";
    std::vector<std::string> codes{"1000", "01000", "1071", " 1000", "0", "10", "  10", "-5", " -5"};
    for (char a : alphabet) {
        for (char b : alphabet) {
            for (char c : alphabet) codes.push_back({a, b, c});
        }
    }
    for (const std::string& code : codes) {
        int group = -1;
        if (!parseSmallInteger(code, group)) continue;
        char text[12];
        const std::string written(text, PairWriter::formatGroupCode(group, text));
        EntityRecord record;
        ASSERT_TRUE(record.add({code, "v", group}));
        EXPECT_EQ(record.canonical(0), code == written) << '"' << code << '"';
    }
}

// Pairs are kept with CR LF ends whether they came with them, side by side, or not.
TEST(EntityRecord, KeepsEveryPairWithCrLfEnds) {
    const std::string crlf = " 10\r\n1.5\r\n";
    const std::string lf = " 20\n2.5\n";
    EntityRecord record;
    ASSERT_TRUE(record.add({std::string_view(crlf).substr(0, 3), std::string_view(crlf).substr(5, 3), 10}));
    ASSERT_TRUE(record.add({std::string_view(lf).substr(0, 3), std::string_view(lf).substr(4, 3), 20}));
    ASSERT_TRUE(record.add({"  8", "CUT", 8}));
    EXPECT_EQ(record.bytes(), " 10\r\n1.5\r\n 20\r\n2.5\r\n  8\r\nCUT\r\n");
    EXPECT_EQ(record[1].value, "2.5");
    EXPECT_EQ(record.pairBytes(2), "  8\r\nCUT\r\n");
}

// A pass that keeps less of an entity meets the same limit at the same pair, and
// keeps the groups where it is asked to.
TEST(EntityRecord, EveryWayOfKeepingMeetsTheSameLimit) {
    const std::string value(1000, 'x');
    std::size_t accepted[3] = {};
    for (const auto keeps : {EntityRecord::Keeps::Sizes, EntityRecord::Keeps::Groups, EntityRecord::Keeps::Texts}) {
        EntityRecord record(keeps);
        std::size_t n = 0;
        while (record.add({" 10", value, static_cast<int>(n % 7)})) ++n;
        accepted[static_cast<int>(keeps)] = n;
        EXPECT_EQ(record.size(), keeps == EntityRecord::Keeps::Sizes ? 0 : n);
        for (std::size_t i = 0; i < record.size(); ++i) ASSERT_EQ(record.group(i), static_cast<int>(i % 7));
    }
    EXPECT_EQ(accepted[0], EntityRecord::kMaxBytes / (3 + 1000 + 4));
    EXPECT_EQ(accepted[1], accepted[0]);
    EXPECT_EQ(accepted[2], accepted[0]);
}

}  // namespace
}  // namespace talvor
