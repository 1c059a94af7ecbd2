#pragma once

#include <string_view>

namespace talvor {

// DXF names (layers, blocks) compare without regard to ASCII case.
inline char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A name as a value holds it, without the blanks some writers leave after it.
inline std::string_view withoutTrailingBlanks(std::string_view v) {
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return v;
}

}  // namespace talvor
