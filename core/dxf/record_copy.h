#pragma once

#include <string_view>

#include "entity_record.h"
#include "group_pair.h"
#include "number_text.h"
#include "pair_stream.h"

namespace talvor {

// Application groups that name the entity's owners and dictionary: {ACAD_REACTORS
// and {ACAD_XDICTIONARY. Another segment is not what they point back to.
inline bool isOwnedGroupStart(const GroupPair& pair) {
    return pair.group == 102 && (valueIs(pair.value, "{ACAD_REACTORS") || valueIs(pair.value, "{ACAD_XDICTIONARY"));
}

// Pairs of the record that go out as they are, gathered into runs of raw bytes.
class RecordCopy {
public:
    RecordCopy(PairWriter& out, const EntityRecord& record) : out_(out), record_(record) {}

    void pair(std::size_t i) {
        if (!record_.canonical(i)) {
            flush();
            const GroupPair pair = record_[i];
            out_.pair(pair.group, pair.value);
            return;
        }
        const std::string_view bytes = record_.pairBytes(i);
        if (run_.data() + run_.size() != bytes.data()) {
            flush();
            run_ = bytes;
        } else {
            run_ = std::string_view(run_.data(), run_.size() + bytes.size());
        }
    }
    int group(std::size_t i) const { return record_[i].group; }
    // Before anything else is written.
    PairWriter& out() {
        flush();
        return out_;
    }
    void flush() {
        if (!run_.empty()) out_.raw(run_.data(), run_.size());
        run_ = {};
    }

private:
    PairWriter& out_;
    const EntityRecord& record_;
    std::string_view run_;
};

// What such a group holds: the handles of the reactors (330) or of the dictionary (360).
inline bool isOwnerHandle(int group) { return group == 330 || group == 360; }
inline bool isGroupClose(const GroupPair& pair) { return pair.group == 102 && valueIs(pair.value, "}"); }

// The index of the last pair of the owners' group opened at `i`: the "}" that
// closes it, or its last handle where a writer left it open, so that what
// follows is not taken for a part of it.
inline std::size_t ownedGroupEnd(const EntityRecord& record, std::size_t i, std::size_t end) {
    while (i + 1 < end && isOwnerHandle(record.group(i + 1))) ++i;
    if (i + 1 < end && isGroupClose(record[i + 1])) ++i;
    return i;
}

inline void writeNumberPair(PairWriter& out, int group, double value) { out.numberPair<formatNumber>(group, value); }

// The same text for a value worked out along a curve, seldom a short decimal:
// found without trying for one first.
inline void writeComputedPair(PairWriter& out, int group, double value) {
    out.numberPair<formatComputedNumber>(group, value);
}

}  // namespace talvor
