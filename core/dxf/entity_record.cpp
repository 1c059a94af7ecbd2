/*
 * Holds the less common steps of keeping pairs: checking unusual codes and enlarging the buffer.
 */
#include "entity_record.h"

#include <algorithm>
#include <cstring>

#include "number_text.h"
#include "pair_stream.h"
#include "short_copy.h"

namespace talvor {

bool isCanonicalLongCode(std::string_view code, int group) {
    char text[12];
    const std::size_t size = PairWriter::formatGroupCode(group, text);
    return code == std::string_view(text, size);
}

// Doubles the capacity, or takes size itself when larger: 9000 beats a doubled 4096. Views handed
// out before point into the freed buffer.
void EntityRecord::grow(std::size_t size) {
    const std::size_t capacity = std::max({capacity_ * 2, size, std::size_t{4096}});
    auto bytes = std::make_unique<char[]>(capacity);
    if (used_ > 0) std::memcpy(bytes.get(), bytes_.get(), used_);
    bytes_ = std::move(bytes);
    capacity_ = capacity;
}

}  // namespace talvor
