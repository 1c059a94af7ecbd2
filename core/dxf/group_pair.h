#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace talvor {

// One DXF group as read: the code line and the value line, both unchanged, and
// the code's integer value once the passes have read it. The views point into
// the reader's buffer and stay valid until the next read.
struct GroupPair {
    std::string_view code;
    std::string_view value;
    int group = -1;
};

// An integer as DXF writes it: a group code (writers pad them differently: "0",
// "  0", " 0 ", "010") or a flag such as group 67. Blanks around it are ignored;
// false when the text holds no integer.
inline bool parseSmallIntegerSlowly(std::string_view text, int& group);

namespace detail {

// What each byte of a three-column code adds: its digit's value in that column,
// and marks for a digit in the first column, a blank in the second and a byte
// that cannot be where it is. A code is valid when no byte is impossible and no
// digit in the first column has a blank after it ("1 0"); a blank last column is
// impossible.
struct ThreeColumns {
    static constexpr std::uint16_t kDigitFirst = 1u << 10, kBlankSecond = 1u << 11, kImpossible = 1u << 12;
    std::uint16_t add[3][256] = {};

    constexpr ThreeColumns() {
        for (int b = 0; b < 256; ++b) {
            const bool digit = b >= '0' && b <= '9';
            const auto d = static_cast<std::uint16_t>(digit ? b - '0' : 0);
            add[0][b] = digit ? static_cast<std::uint16_t>(d * 100 | kDigitFirst) : b == ' ' ? 0 : kImpossible;
            add[1][b] = digit ? static_cast<std::uint16_t>(d * 10) : b == ' ' ? kBlankSecond : kImpossible;
            add[2][b] = digit ? d : kImpossible;
        }
    }
};

inline constexpr ThreeColumns kThreeColumns;

}  // namespace detail

// Each group of three columns (0 to 999) as writers of the usual form write its
// code line: right-aligned ("  0", " 10", "330"), then CR.
struct CodeLines {
    char text[1000][4] = {};
    constexpr CodeLines() {
        for (int group = 0; group < 1000; ++group) {
            char* line = text[group];
            line[0] = group >= 100 ? static_cast<char>('0' + group / 100) : ' ';
            line[1] = group >= 10 ? static_cast<char>('0' + group / 10 % 10) : ' ';
            line[2] = static_cast<char>('0' + group % 10);
            line[3] = '\r';
        }
    }
};
inline constexpr CodeLines kCodeLines;

// A code right-aligned in three columns ("  0", " 10", "330"), as nearly every
// writer writes them. Without a branch on which columns are blank: codes of one
// and two digits alternate in most entities.
inline bool parseThreeColumns(const char* text, int& group) {
    using detail::ThreeColumns;
    const auto& add = detail::kThreeColumns.add;
    const unsigned sum = add[0][static_cast<unsigned char>(text[0])] + add[1][static_cast<unsigned char>(text[1])] +
                         add[2][static_cast<unsigned char>(text[2])];
    constexpr unsigned kDigitThenBlank = ThreeColumns::kDigitFirst | ThreeColumns::kBlankSecond;
    // Every valid sum stays below kImpossible, however many impossible bytes add to it.
    if (sum >= ThreeColumns::kImpossible || (sum & kDigitThenBlank) == kDigitThenBlank) return false;
    group = static_cast<int>(sum & 1023);
    return true;
}

inline bool parseSmallInteger(std::string_view text, int& group) {
    if (text.size() == 3 && parseThreeColumns(text.data(), group)) return true;
    return parseSmallIntegerSlowly(text, group);
}

// The groups of three columns (0 to 999) that a pass must see; pairs of any other
// group may be passed over in bulk.
class GroupStops {
public:
    constexpr GroupStops() = default;
    constexpr GroupStops(std::initializer_list<int> groups) {
        for (int group : groups) add(group);
    }
    constexpr void add(int group) { bits_[group >> 6] |= std::uint64_t{1} << (group & 63); }
    constexpr void add(const GroupStops& other) {
        for (std::size_t i = 0; i < kWords; ++i) bits_[i] |= other.bits_[i];
    }
    constexpr bool has(int group) const {
        return static_cast<unsigned>(group) < 64 * kWords && ((bits_[group >> 6] >> (group & 63)) & 1) != 0;
    }

private:
    static constexpr std::size_t kWords = 16;
    std::uint64_t bits_[kWords] = {};
};

inline bool parseSmallIntegerSlowly(std::string_view text, int& group) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    while (end > p && (end[-1] == ' ' || end[-1] == '\t')) --end;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    // Nine digits cannot overflow an int; real codes have at most four.
    if (p == end || end - p > 9) return false;
    int value = 0;
    for (; p < end; ++p) {
        const unsigned digit = static_cast<unsigned>(*p) - '0';
        if (digit > 9) return false;
        value = value * 10 + static_cast<int>(digit);
    }
    group = negative ? -value : value;
    return true;
}

// A marker value as some writers pad it: "SECTION " is SECTION; case still counts.
inline bool valueIs(std::string_view value, std::string_view marker) {
    // A marker's length is known where this is inlined: the comparison is a few loads.
    if (value.size() < marker.size() || std::memcmp(value.data(), marker.data(), marker.size()) != 0) return false;
    for (char c : value.substr(marker.size())) {
        if (c != ' ' && c != '\t') return false;
    }
    return true;
}

inline bool isMarker(const GroupPair& p, std::string_view marker) { return p.group == 0 && valueIs(p.value, marker); }
inline bool isSectionStart(const GroupPair& p) { return isMarker(p, "SECTION"); }
inline bool isSectionEnd(const GroupPair& p) { return isMarker(p, "ENDSEC"); }
inline bool isEndOfFile(const GroupPair& p) { return isMarker(p, "EOF"); }
// Group 67 = 1: the entity is in paper space (title blocks, borders), not cut geometry.
inline bool isPaperSpaceFlag(const GroupPair& p) {
    int space = 0;
    return p.group == 67 && parseSmallInteger(p.value, space) && space == 1;
}
// A header variable's name: group 9.
inline bool isVariable(const GroupPair& p, std::string_view name) { return p.group == 9 && valueIs(p.value, name); }
// The header variable whose group 5 value is the next free handle, not a handle.
inline bool isHandleSeedName(const GroupPair& p) { return isVariable(p, "$HANDSEED"); }
// Groups whose value is a handle: an object's own (5) and a dimension style's (105).
inline bool isHandleGroup(int group) { return group == 5 || group == 105; }

}  // namespace talvor
