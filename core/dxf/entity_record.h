#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "group_pair.h"
#include "number_text.h"
#include "short_copy.h"

namespace talvor {

// Whether a code of another length than three, or of a group beyond them, is written as its group usually is.
bool isCanonicalLongCode(std::string_view code, int group);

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
    [[gnu::always_inline]] void keep(const GroupPair& pair, std::size_t size);
    void grow(std::size_t size);

    Keeps keeps_;
    std::size_t used_ = 0;
    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
    std::vector<Entry> entries_;
};

// The code as a writer of the usual form puts it: right-aligned in three columns.
inline bool isCanonicalCode(std::string_view code, int group) {
    // Three columns, the common case: blanks, then digits without a leading 0.
    if (code.size() == 3 && group >= 0 && group < 1000) {
        const char a = code[0], b = code[1], c = code[2];
        if (!isDigit(c)) return false;
        if (a == ' ') return b == ' ' || (isDigit(b) && b != '0');
        return isDigit(a) && a != '0' && isDigit(b);
    }
    return isCanonicalLongCode(code, group);
}

inline void EntityRecord::keep(const GroupPair& pair, std::size_t size) {
    const std::size_t codeSize = pair.code.size();
    const std::size_t at = used_;
    if (at + size > capacity_) grow(at + size);
    used_ += size;
    char* to = bytes_.get() + at;
    const char* code = pair.code.data();
    // Two lines read with CR LF ends lie side by side: one copy takes both.
    if (pair.value.data() == code + codeSize + 2 && code[codeSize] == '\r' && code[codeSize + 1] == '\n') {
        copyShort(to, code, size - 2);
    } else {
        std::memcpy(to, code, codeSize);
        to[codeSize] = '\r';
        to[codeSize + 1] = '\n';
        std::memcpy(to + codeSize + 2, pair.value.data(), pair.value.size());
    }
    to[size - 2] = '\r';
    to[size - 1] = '\n';
    const auto offset = static_cast<std::uint32_t>(at);
    const auto codeLength = static_cast<std::uint32_t>(codeSize);
    entries_.push_back({pair.group, offset, codeLength, offset + codeLength + 2,
                        static_cast<std::uint32_t>(pair.value.size()), isCanonicalCode(pair.code, pair.group)});
}

}  // namespace talvor
