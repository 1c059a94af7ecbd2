/*
 * Packs an entity's pairs into one string and finds them again by offset, which stays valid when
 * the string moves as it grows; views handed out earlier may not.
 */
#include "entity_record.h"

namespace talvor {

bool EntityRecord::add(const GroupPair& pair) {
    const std::size_t size = pair.code.size() + pair.value.size() + 4;
    // used_ never exceeds kMaxBytes, so this subtraction cannot wrap.
    if (size > kMaxBytes - used_) return false;
    used_ += size;
    if (!keepTexts_) return true;
    const std::size_t at = bytes_.size();
    bytes_.append(pair.code).append("\r\n").append(pair.value).append("\r\n");
    const auto offset = static_cast<std::uint32_t>(at);
    const auto codeLength = static_cast<std::uint32_t>(pair.code.size());
    // A three-byte code at offset 0 puts its value at 0 + 3 + 2 = 5.
    entries_.push_back({pair.group, offset, codeLength, offset + codeLength + 2,
                        static_cast<std::uint32_t>(pair.value.size())});
    return true;
}

GroupPair EntityRecord::operator[](std::size_t i) const {
    const Entry& e = entries_[i];
    const std::string_view all(bytes_);
    return {all.substr(e.code, e.codeLength), all.substr(e.value, e.valueLength), e.group};
}

}  // namespace talvor
