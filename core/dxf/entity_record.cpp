#include "entity_record.h"

#include <algorithm>
#include <cstring>

#include "number_text.h"
#include "pair_stream.h"
#include "short_copy.h"

namespace talvor {

namespace {

// The code as a writer of the usual form puts it: right-aligned in three columns.
bool isCanonical(std::string_view code, int group) {
    // Three columns, the common case: blanks, then digits without a leading 0.
    if (code.size() == 3 && group >= 0 && group < 1000) {
        const char a = code[0], b = code[1], c = code[2];
        if (!isDigit(c)) return false;
        if (a == ' ') return b == ' ' || (isDigit(b) && b != '0');
        return isDigit(a) && a != '0' && isDigit(b);
    }
    char text[12];
    const std::size_t size = PairWriter::formatGroupCode(group, text);
    return code == std::string_view(text, size);
}

}  // namespace

void EntityRecord::grow(std::size_t size) {
    const std::size_t capacity = std::max({capacity_ * 2, size, std::size_t{4096}});
    auto bytes = std::make_unique<char[]>(capacity);
    if (used_ > 0) std::memcpy(bytes.get(), bytes_.get(), used_);
    bytes_ = std::move(bytes);
    capacity_ = capacity;
}

void EntityRecord::keep(const GroupPair& pair, std::size_t size) {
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
                        static_cast<std::uint32_t>(pair.value.size()), isCanonical(pair.code, pair.group)});
}

}  // namespace talvor
