/*
 * Copies the bytes between slots unchanged and writes base plus handle in each slot; progress is
 * kept in members, so a slice may end inside a handle and the next call resumes there.
 */
#include "handle_slots.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace talvor {

namespace {

// The digits of a handle as formatHandle() writes it.
std::size_t handleDigits(std::uint64_t handle) {
    // Bits rounded up to whole hex digits: 0x1F has 5 bits, (5 + 3) / 4 = 2. Zero has no bits but
    // is written "0".
    return handle == 0 ? 1 : static_cast<std::size_t>((std::bit_width(handle) + 3) / 4);
}

}  // namespace

std::uint64_t HandleFiller::size() const {
    std::uint64_t size = bytes_.size();
    for (const HandleSlot& slot : slots_) size = size - slot.size + handleDigits(base_ + slot.handle);
    return size;
}

void HandleFiller::fill(char* to, std::size_t size) {
    while (size > 0) {
        std::size_t n = 0;
        if (textAt_ < textSize_) {
            n = std::min(size, textSize_ - textAt_);
            std::memcpy(to, text_ + textAt_, n);
            textAt_ += n;
        } else if (const std::size_t next = slot_ < slots_.size() ? slots_[slot_].offset : bytes_.size();
                   read_ < next) {
            n = std::min(size, next - read_);
            std::memcpy(to, bytes_.data() + read_, n);
            read_ += n;
        } else {
            // Past the last slot there is nothing to format, so all calls together must ask for at
            // most size() bytes.
            textSize_ = formatHandle(base_ + slots_[slot_].handle, text_);
            textAt_ = 0;
            // Skips the old digits, whose count may differ: F with base 1 becomes 10.
            read_ += slots_[slot_].size;
            ++slot_;
        }
        to += n;
        size -= n;
    }
}

}  // namespace talvor
