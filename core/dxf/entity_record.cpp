#include "entity_record.h"

#include <algorithm>
#include <cstring>

#include "pair_stream.h"

namespace talvor {

namespace {

// The code as a writer of the usual form puts it: right-aligned in three columns.
bool isCanonical(std::string_view code, int group) {
    char text[12];
    const std::size_t size = PairWriter::formatGroupCode(group, text);
    if (code.size() != size) return false;
    for (std::size_t i = 0; i < size; ++i) {
        if (code[i] != text[i]) return false;
    }
    return true;
}

}  // namespace

void EntityRecord::grow(std::size_t size) {
    const std::size_t capacity = std::max({capacity_ * 2, size, std::size_t{4096}});
    auto bytes = std::make_unique<char[]>(capacity);
    if (used_ > 0) std::memcpy(bytes.get(), bytes_.get(), used_);
    bytes_ = std::move(bytes);
    capacity_ = capacity;
}

bool EntityRecord::add(const GroupPair& pair) {
    const std::size_t size = pair.code.size() + pair.value.size() + 4;
    if (size > kMaxBytes - used_) return false;
    const std::size_t at = used_;
    if (keepTexts_ && at + size > capacity_) grow(at + size);
    used_ += size;
    if (!keepTexts_) return true;
    char* to = bytes_.get() + at;
    std::memcpy(to, pair.code.data(), pair.code.size());
    to += pair.code.size();
    *to++ = '\r';
    *to++ = '\n';
    std::memcpy(to, pair.value.data(), pair.value.size());
    to += pair.value.size();
    *to++ = '\r';
    *to = '\n';
    const auto offset = static_cast<std::uint32_t>(at);
    const auto codeLength = static_cast<std::uint32_t>(pair.code.size());
    entries_.push_back({pair.group, offset, codeLength, offset + codeLength + 2,
                        static_cast<std::uint32_t>(pair.value.size()), isCanonical(pair.code, pair.group)});
    return true;
}

}  // namespace talvor
