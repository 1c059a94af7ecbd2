#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "number_text.h"
#include "pair_stream.h"

namespace talvor {

// Bytes written with their new handles numbered from 1, written again with the
// handles numbered on from `base`, a slice at a time.
class HandleFiller {
public:
    HandleFiller(std::string_view bytes, const std::vector<HandleSlot>& slots, std::uint64_t base)
        : bytes_(bytes), slots_(slots), base_(base) {}

    // The bytes' size with the handles written anew.
    std::uint64_t size() const;
    // Writes the next `size` bytes to `to`.
    void fill(char* to, std::size_t size);

private:
    std::string_view bytes_;
    const std::vector<HandleSlot>& slots_;
    std::uint64_t base_;
    std::size_t read_ = 0;  // of bytes_
    std::size_t slot_ = 0;  // the next slot
    char text_[kNumberTextSize] = {};  // the handle being written, from textAt_
    std::size_t textSize_ = 0, textAt_ = 0;
};

}  // namespace talvor
