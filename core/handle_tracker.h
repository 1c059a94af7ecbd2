#pragma once

#include <cstdint>

#include "group_pair.h"
#include "number_text.h"

namespace talvor {

// Watches every pair of the input for handles (groups 5 and 105) outside the
// HEADER, whose group 5 is the handle seed rather than a handle. New handles
// start above every section's, so no reader sees two objects with one handle.
class HandleTracker {
public:
    // False when a handle does not fit 64 bits.
    bool see(const GroupPair& pair) {
        if (nameNext_) {
            inHeader_ = pair.value == "HEADER";
            nameNext_ = false;
        } else if (isSectionStart(pair)) {
            nameNext_ = true;
        } else if (isSectionEnd(pair)) {
            inHeader_ = false;
        } else if (!inHeader_ && (pair.code == "  5" || pair.code == "105")) {
            return take(pair.value);
        }
        return true;
    }

    std::uint64_t highest() const { return highest_; }

private:
    bool take(std::string_view text) {
        std::uint64_t value = 0;
        const HandleParse parsed = parseHandle(text, value);
        if (parsed == HandleParse::Ok && value > highest_) highest_ = value;
        return parsed != HandleParse::TooLarge;
    }

    std::uint64_t highest_ = 0;
    bool nameNext_ = false;
    bool inHeader_ = false;
};

}  // namespace talvor
