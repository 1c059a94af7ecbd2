#pragma once

#include <string_view>

namespace talvor {

// One DXF group as read: the code line and the value line, both unchanged.
// The views point into the reader's buffer and stay valid until the next read.
struct GroupPair {
    std::string_view code;
    std::string_view value;

    bool is(std::string_view c, std::string_view v) const { return code == c && value == v; }
};

// Codes are compared as whole texts: "  0" is two blanks and a zero, nothing else.
inline constexpr std::string_view kCode0 = "  0";

inline bool isSectionStart(const GroupPair& p) { return p.is(kCode0, "SECTION"); }
inline bool isSectionEnd(const GroupPair& p) { return p.is(kCode0, "ENDSEC"); }
inline bool isLineStart(const GroupPair& p) { return p.is(kCode0, "LINE"); }
inline bool isEndOfFile(const GroupPair& p) { return p.is(kCode0, "EOF"); }
// The header variable whose group 5 value is the next free handle, not a handle.
inline bool isHandleSeedName(const GroupPair& p) { return p.is("  9", "$HANDSEED"); }
// Groups whose value is a handle: an object's own (5) and a dimension style's (105).
inline bool isHandleCode(std::string_view code) { return code == "  5" || code == "105"; }

}  // namespace talvor
