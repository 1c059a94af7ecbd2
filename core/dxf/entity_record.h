#pragma once

#include <cstdint>
#include <memory>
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

    // What a record keeps of each pair: its size only, so that a pass that counts
    // meets the same limit as the writing pass without copying anything; its group
    // too, for a pass that asks which groups an entity has; or its texts.
    enum class Keeps { Sizes, Groups, Texts };

    explicit EntityRecord(Keeps keeps = Keeps::Texts) : keeps_(keeps) {}
    // Between entities.
    void setKeeps(Keeps keeps) { keeps_ = keeps; }

    void clear() {
        used_ = 0;
        entries_.clear();
    }
    // False when the entity would grow beyond kMaxBytes.
    bool add(const GroupPair& pair) {
        const std::size_t size = pair.code.size() + pair.value.size() + 4;
        if (size > kMaxBytes - used_) return false;
        if (keeps_ == Keeps::Texts) {
            keep(pair, size);
            return true;
        }
        used_ += size;
        if (keeps_ == Keeps::Groups) entries_.push_back({pair.group, 0, 0, 0, 0, false});
        return true;
    }

    // The pairs kept, with their groups at least.
    std::size_t size() const { return entries_.size(); }
    int group(std::size_t i) const { return entries_[i].group; }
    // Pair i, where the texts are kept.
    GroupPair operator[](std::size_t i) const {
        const Entry& e = entries_[i];
        return {{bytes_.get() + e.code, e.codeLength}, {bytes_.get() + e.value, e.valueLength}, e.group};
    }
    // Pair i as stored, both lines with their CR LF.
    std::string_view pairBytes(std::size_t i) const {
        const Entry& e = entries_[i];
        return {bytes_.get() + e.code, e.value + e.valueLength + 2 - e.code};
    }
    // Its code is written as writers usually do, right-aligned in three columns: a
    // record written anew may take pair i's bytes as they are.
    bool canonical(std::size_t i) const { return entries_[i].canonical; }
    // The whole record as an unchanged copy.
    std::string_view bytes() const { return {bytes_.get(), used_}; }

private:
    struct Entry {
        int group;
        std::uint32_t code, codeLength, value, valueLength;
        bool canonical;
    };
    void keep(const GroupPair& pair, std::size_t size);
    void grow(std::size_t size);

    Keeps keeps_;
    std::size_t used_ = 0;
    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace talvor
