#pragma once

#include <cstdint>

#include "group_pair.h"
#include "number_text.h"

namespace talvor {

// Watches every pair of the input for handles (groups 5 and 105). The value of the
// header's $HANDSEED is a group 5 too, but the seed rather than a handle; the
// same name anywhere else (a damaged or odd file) does not hide the handle after
// it. New handles start above every section's, so no reader sees two objects
// with one handle.
class HandleTracker {
public:
    // False when a handle does not fit 64 bits.
    [[gnu::always_inline]] bool see(const GroupPair& pair) {
        // Nearly every pair leaves the tracker as it is: only a handle, a marker
        // (group 0), a header variable's name (9) or the pair after a seed's name
        // or a section's start is looked at.
        if (!(seedNext_ || sectionNameNext_) && pair.group != 0 && pair.group != 9) {
            return !isHandleGroup(pair.group) || take(pair.value);
        }
        return seeSlowly(pair);
    }
    bool seeSlowly(const GroupPair& pair) {
        const bool seed = seedNext_;
        seedNext_ = inHeader_ && isHandleSeedName(pair);
        if (sectionNameNext_) inHeader_ = pair.group == 2 && valueIs(pair.value, "HEADER");
        sectionNameNext_ = isSectionStart(pair);
        sawSectionStart_ = sawSectionStart_ || sectionNameNext_;
        if (isSectionEnd(pair)) inHeader_ = false;
        if (seed || !isHandleGroup(pair.group)) return true;
        return take(pair.value);
    }

    // Adds the groups the tracker must see; false when it must see the very next
    // pair, whatever its group. Pairs of other groups leave it as it is.
    bool addStops(GroupStops& stops) const {
        static constexpr GroupStops kHandles{0, 5, 105};
        if (seedNext_ || sectionNameNext_) return false;
        stops.add(kHandles);
        if (inHeader_) stops.add(9);
        return true;
    }

    // A handle above `ceiling` fails as one beyond 64 bits does.
    void setCeiling(std::uint64_t ceiling) { ceiling_ = ceiling; }
    std::uint64_t highest() const { return highest_; }
    // Whether a section started among the pairs seen: what follows may be read
    // as a header, which only a reader that saw it all can tell.
    bool sawSectionStart() const { return sawSectionStart_; }

private:
    bool take(std::string_view text) {
        std::uint64_t value = 0;
        const HandleParse parsed = parseHandle(text, value);
        if (parsed == HandleParse::Ok && value > highest_) highest_ = value;
        return parsed != HandleParse::TooLarge && highest_ <= ceiling_;
    }

    std::uint64_t highest_ = 0;
    std::uint64_t ceiling_ = ~std::uint64_t{0};
    bool seedNext_ = false;
    bool sectionNameNext_ = false;
    bool inHeader_ = false;
    bool sawSectionStart_ = false;
};

}  // namespace talvor
