/*
 * Checks that text is split into pairs of a code line and a value line, and written back, the same
 * way wherever the reader's buffer has to be refilled. Tables and random texts go through a
 * MemorySource at several buffer sizes and are compared with fixed lines or with a plain splitter
 * of the whole text. The skipping test runs reader and writer together into a MemorySink and needs
 * both flushed before the bytes are compared. The rest try group codes, marker values and line
 * ends on their own.
 */
#include "pair_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace talvor {
namespace {

struct ReadResult {
    std::vector<std::string> lines;  // code and value of every pair, in order
    PairReader::Status last;
    std::uint64_t linesRead;
};

// Drains the reader and takes its line count only afterwards. The count therefore includes a last
// code line without a value, which yields no pair: a, b and c give two entries in lines but 3 in
// linesRead.
ReadResult readAll(std::string_view input, std::size_t bufferSize) {
    MemorySource source(input);
    PairReader reader(source, bufferSize);
    ReadResult result;
    GroupPair pair;
    while ((result.last = reader.next(pair)) == PairReader::Status::Pair) {
        result.lines.emplace_back(pair.code);
        result.lines.emplace_back(pair.value);
    }
    result.linesRead = reader.linesRead();
    return result;
}

using Lines = std::vector<std::string>;

// In a\r\rb\r the second CR ends an empty line: the pair is a with an empty value, and b is a
// third line without a partner, which shows only in linesRead.
TEST(PairReader, EveryLineEndEndsALine) {
    const struct {
        const char* name;
        std::string_view input;
        Lines lines;
        std::uint64_t linesRead;
    } cases[] = {
        {"CR LF", "  0\r\nA\r\n", {"  0", "A"}, 2},
        {"LF", "  0\nA\n", {"  0", "A"}, 2},
        {"CR", "  0\rA\r", {"  0", "A"}, 2},
        {"mixed", "a\r\nb\nc\rd\r\n", {"a", "b", "c", "d"}, 4},
        {"no end on the last line", "a\nb", {"a", "b"}, 2},
        {"empty lines", "\r\n\r\n\n\n", {"", "", "", ""}, 4},
        {"line ends split across refills", "ab\r\ncd\r\nef\r\ngh\r\nij\rkl\r", {"ab", "cd", "ef", "gh", "ij", "kl"}, 6},
        {"CR at the very end", "abcdefg\r", {}, 1},
        {"CR then CR", "a\r\rb\r", {"a", ""}, 3},
        {"code without value", "a\r\nb\r\nc\r\n", {"a", "b"}, 3},
        {"empty input", "", {}, 0},
        {"bytes kept", "\x83\x8C\r\n\xE3\x81\x82\t \r\n", {"\x83\x8C", "\xE3\x81\x82\t "}, 2},
    };
    // The smallest buffer, 11 bytes, is exactly as long as the longest pair in the table: "bytes
    // kept" has 4 bytes of code line and 7 of value line, ends included.
    for (const auto& c : cases) {
        // Small buffers move the refills to every place inside the lines.
        for (std::size_t bufferSize : {11, 12, 13, 14, 64}) {
            const auto result = readAll(c.input, bufferSize);
            EXPECT_EQ(result.lines, c.lines) << c.name << " with " << bufferSize;
            EXPECT_EQ(result.last, PairReader::Status::End) << c.name;
            EXPECT_EQ(result.linesRead, c.linesRead) << c.name;
        }
    }
}

// Lines split by a plain reading of the rule: CR LF, LF and CR each end a line.
std::vector<std::string> referenceLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        lines.emplace_back(text.substr(at, end - at));
        // For a\r\nb the first end is 1 and reading goes on at 3. Where no line end is left, end
        // is size(), the comparison sees an empty rest, and at becomes size() + 1, which stops the
        // loop.
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    if (lines.size() % 2 == 1) lines.pop_back();
    return lines;
}

TEST(PairReader, SplitsLikeThePlainRuleAtAnyBufferSize) {
    std::mt19937 random(3);
    const char* ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
    for (int round = 0; round < 200; ++round) {
        std::string text;
        const int lines = std::uniform_int_distribution<int>(0, 400)(random);
        for (int i = 0; i < lines; ++i) {
            text.append(static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 70)(random)), 'a' + i % 26);
            text += ends[std::uniform_int_distribution<int>(0, 4)(random)];
        }
        if (round % 3 == 0 && !text.empty()) text.pop_back();  // no line end at the very end
        const auto expected = referenceLines(text);
        // Two lines of 70 bytes with CR LF make 144 bytes, so the smallest buffer still holds any
        // pair made here.
        for (std::size_t bufferSize : {160, 200, 333, 4096}) {
            const auto result = readAll(text, bufferSize);
            ASSERT_EQ(result.lines, expected) << "round " << round << " with " << bufferSize;
            ASSERT_EQ(result.last, PairReader::Status::End);
        }
    }
}

// Skipping passes over only pairs that need no look (a code in three columns
// outside the stops, both lines ending in CR LF), copies them as they were and
// counts their lines, wherever the buffer's refills fall. Near a refill it may
// leave a quiet pair to next().
TEST(PairReader, SkipsOnlyQuietPairsAndCopiesThem) {
    std::mt19937 random(5);
    // Only " 10", "  5", "330" and "100" can be skipped: 0 and 67 are stops, 1001 has four columns
    // and " 8 " ends in a blank.
    const char* codes[] = {"  0", " 10", "  5", " 67", "330", "1001", " 8 ", "100"};
    const char* ends[] = {"\r\n", "\r\n", "\r\n", "\r\n", "\n", "\r"};
    const GroupStops stops{0, 67};
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::size_t skipped = 0;
    for (int round = 0; round < 100; ++round) {
        std::string text;
        for (int i = pick(300); i > 0; --i) {
            text += codes[pick(8)];
            text += ends[pick(6)];
            text.append(static_cast<std::size_t>(pick(40)), static_cast<char>('a' + i % 26));
            text += ends[pick(6)];
        }
        // The lines and which of them end in CR LF, by the plain rule.
        Lines all;
        std::vector<bool> crlf;
        // The text is split afresh because lines can run together: a code ended by CR, an empty
        // value and its LF read as one line ended by CR LF. From there on codes and values change
        // places, and the count of lines may be odd.
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
            all.emplace_back(text.substr(at, end - at));
            crlf.push_back(text.compare(end, 2, "\r\n") == 0);
            at = end + (crlf.back() ? 2 : 1);
        }
        // Needs i + 1 to exist, which holds for the code of a whole pair. The size is tested first
        // because parseThreeColumns takes three bytes, and it must set group before the stops are
        // asked.
        const auto quiet = [&](std::size_t i) {
            int group = -1;
            return all[i].size() == 3 && parseThreeColumns(all[i].data(), group) && !stops.has(group) && crlf[i] &&
                   crlf[i + 1];
        };
        // Taken before the odd line is dropped, since the reader counts that line too.
        const std::size_t lines = all.size();
        if (all.size() % 2 == 1) all.pop_back();  // a code without its value is no pair
        std::string copied;
        for (const auto& line : all) copied += line + "\r\n";
        for (std::size_t bufferSize : {100, 257, 4096}) {
            MemorySource source(text);
            PairReader reader(source, bufferSize);
            MemorySink sink;
            PairWriter writer(sink);
            std::vector<bool> seen(all.size(), false);
            GroupPair pair;
            while (reader.next(pair) == PairReader::Status::Pair) {
                // linesRead already counts both lines of this pair and those of the pairs skipped
                // before it, so two less is the index of its code in all.
                const std::size_t code = reader.linesRead() - 2;
                ASSERT_EQ(pair.code, all[code]);
                ASSERT_EQ(pair.value, all[code + 1]);
                seen[code] = true;
                reader.copyCurrent(writer, pair);
                reader.skipPairs(stops, &writer);
            }
            // The order counts: the reader hands over its copies before the writer is flushed, and
            // the sink is compared only after both.
            reader.flushCopies();
            ASSERT_TRUE(writer.flush());
            for (std::size_t i = 2; i < all.size(); i += 2) {
                ASSERT_TRUE(seen[i] || quiet(i)) << "round " << round << " with " << bufferSize << ", line " << i;
                skipped += seen[i] ? 0 : 1;
            }
            ASSERT_EQ(sink.bytes, copied) << "round " << round << " with " << bufferSize;
            ASSERT_EQ(reader.linesRead(), lines);
        }
    }
    // Without this the test would also pass for a reader that skips nothing.
    EXPECT_GT(skipped, 1000u);
}

TEST(PairReader, ALonePairLongerThanTheBufferIsAnError) {
    MemorySource source("  0\r\n0123456789abcdef\r\n");
    PairReader reader(source, 8);
    GroupPair pair;
    EXPECT_EQ(reader.next(pair), PairReader::Status::Error);
    EXPECT_EQ(reader.errorKind(), ErrorKind::LineTooLong);
}

TEST(PairReader, RestartReadsFromTheTop) {
    MemorySource source("a\nb\nc\nd\n");
    PairReader reader(source, 8);
    GroupPair pair;
    ASSERT_EQ(reader.next(pair), PairReader::Status::Pair);
    ASSERT_EQ(reader.next(pair), PairReader::Status::Pair);
    // Four lines were read by now, so the count of 2 further down shows that restart() also sets
    // the line count back.
    ASSERT_TRUE(reader.restart());
    ASSERT_EQ(reader.next(pair), PairReader::Status::Pair);
    EXPECT_EQ(pair.code, "a");
    EXPECT_EQ(reader.linesRead(), 2u);
}

TEST(GroupCodes, AreTheIntegerOnTheirLine) {
    const struct {
        const char* text;
        int group;  // -9999: not a code
    } cases[] = {
        {"  0", 0},   {"0", 0},      {" 0", 0},      {"  0 ", 0},   {"0  ", 0},   {"010", 10},   {" 10", 10},
        {"10 ", 10},  {"100", 100},  {"1001", 1001}, {" 1071", 1071}, {"\t 5\t", 5}, {"-3", -3}, {"  -1", -1},
        {"", -9999},  {"   ", -9999}, {"1 0", -9999}, {"1O", -9999}, {"+5", -9999}, {"0x10", -9999},
        {"1234567890", -9999}, {"-", -9999}, {"0 1", -9999}, {" -1", -1}, {"999", 999}, {"/00", -9999},
    };
    for (const auto& c : cases) {
        // Starts at the table's mark for no code, so the second check also shows that refused text
        // leaves group as it was.
        int group = -9999;
        EXPECT_EQ(parseSmallInteger(c.text, group), c.group != -9999) << '"' << c.text << '"';
        EXPECT_EQ(group, c.group) << '"' << c.text << '"';
    }
}

// Every three bytes: "  d", " dd" and "ddd" are codes, nothing else is.
TEST(GroupCodes, ThreeColumnsAreReadWhateverTheBytes) {
    for (unsigned bytes = 0; bytes < (1u << 24); ++bytes) {
        const char text[3] = {static_cast<char>(bytes >> 16), static_cast<char>(bytes >> 8), static_cast<char>(bytes)};
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        // Blanks may stand only to the left of the digits: a blank in the middle asks for a blank
        // in front too. So " 67" is a code and "1 0" is not.
        const bool valid = digit(text[2]) && (digit(text[1]) ? digit(text[0]) || text[0] == ' '
                                                             : text[1] == ' ' && text[0] == ' ');
        int group = -1;
        ASSERT_EQ(parseThreeColumns(text, group), valid) << bytes;
        if (valid) {
            const int expected = (text[0] == ' ' ? 0 : (text[0] - '0') * 100) + (text[1] == ' ' ? 0 : (text[1] - '0') * 10) +
                                 (text[2] - '0');
            ASSERT_EQ(group, expected) << bytes;
        }
    }
}

TEST(GroupCodes, AreWrittenRightAlignedInThreeColumns) {
    for (const auto& [group, text] : {std::pair{0, "  0"}, {8, "  8"}, {10, " 10"}, {100, "100"}, {999, "999"},
                                      {1000, "1000"}, {1071, "1071"}, {-3, "-3"}}) {
        char out[12];
        EXPECT_EQ(std::string_view(out, PairWriter::formatGroupCode(group, out)), text) << group;
    }
}

TEST(PairReader, MarkersMayCarryTrailingBlanks) {
    EXPECT_TRUE(valueIs("SECTION", "SECTION"));
    EXPECT_TRUE(valueIs("EOF  \t", "EOF"));
    EXPECT_FALSE(valueIs(" EOF", "EOF"));
    EXPECT_FALSE(valueIs("eof", "EOF"));
    EXPECT_FALSE(valueIs("EOFX", "EOF"));
}

TEST(PairWriter, EndsEveryLineInCrLfAcrossFlushes) {
    MemorySink sink;
    // The buffer of 8 is shorter than the line of 16 bytes below, so that line cannot fit in it
    // whole.
    PairWriter writer(sink, 8);
    writer.pair("  0", "SECTION");
    writer.line("0123456789abcdef");
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(sink.bytes, "  0\r\nSECTION\r\n0123456789abcdef\r\n");
}

}  // namespace
}  // namespace talvor
