#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "group_pair.h"

namespace talvor {

// The pairs of one entity, kept until the entity is whole: whether it is cut
// geometry (paper space is not) is known only at its end. The pairs are kept as
// an unchanged copy writes them, every line ending in CR LF. Storage is reused
// from entity to entity.
class EntityRecord {
public:
    // Far above any real entity; keeps a run's memory bounded whatever the input.
    static constexpr std::size_t kMaxBytes = std::size_t{4} << 20;

    // Without its texts a record only counts bytes: the scan pass meets the same
    // limit as the writing pass without copying anything.
    explicit EntityRecord(bool keepTexts = true) : keepTexts_(keepTexts) {}

    void clear() {
        used_ = 0;
        bytes_.clear();
        entries_.clear();
    }
    // False when the entity would grow beyond kMaxBytes.
    bool add(const GroupPair& pair);

    std::size_t size() const { return entries_.size(); }
    GroupPair operator[](std::size_t i) const;
    // The whole record as an unchanged copy.
    std::string_view bytes() const { return bytes_; }

private:
    struct Entry {
        int group;
        std::uint32_t code, codeLength, value, valueLength;
    };
    bool keepTexts_;
    std::size_t used_ = 0;
    std::string bytes_;
    std::vector<Entry> entries_;
};

}  // namespace talvor
