#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace talvor {

// Where the converter reads from. Files in the program, memory in tests and the fuzzer.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `data`: the count read, 0 at the end, negative on failure.
    virtual std::ptrdiff_t read(char* data, std::size_t size) = 0;
    // Back to the first byte; the conversion reads its input twice.
    virtual bool rewind() = 0;
    // The system's reason for the last failure.
    virtual std::string errorText() const { return {}; }
};

// Where the converter writes to.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool write(const char* data, std::size_t size) = 0;
    virtual std::string errorText() const { return {}; }
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::ptrdiff_t read(char* data, std::size_t size) override;
    bool rewind() override {
        pos_ = 0;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Takes every byte and keeps none.
class DiscardSink final : public ByteSink {
public:
    bool write(const char*, std::size_t) override { return true; }
};

class MemorySink final : public ByteSink {
public:
    bool write(const char* data, std::size_t size) override {
        bytes.append(data, size);
        return true;
    }
    std::string bytes;
};

}  // namespace talvor
