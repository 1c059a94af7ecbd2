#pragma once

#include <cstdint>
#include <functional>

#include "byte_io.h"

namespace talvor {

// How far a run has come, as bytes read of all the passes it will make over its
// input (total 0 when the input's size is unknown). Returns false to stop the run.
using RunProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// A source that tells how much of it has been read, pass after pass, and fails
// its reads once told to stop: the conversion then ends as it does on any read
// fault, with nothing written in place.
class ProgressSource final : public ByteSource {
public:
    ProgressSource(ByteSource& source, std::uint64_t size, int passes, RunProgress progress)
        : source_(source), size_(size), passes_(passes), progress_(std::move(progress)) {}

    std::ptrdiff_t read(char* data, std::size_t size) override;
    bool rewind() override;
    std::string errorText() const override;
    bool stopped() const { return stopped_; }

private:
    ByteSource& source_;
    std::uint64_t size_;
    int passes_;
    RunProgress progress_;
    std::uint64_t done_ = 0;      // bytes of the passes before this one
    std::uint64_t thisPass_ = 0;  // bytes of this pass
    bool stopped_ = false;
};

}  // namespace talvor
