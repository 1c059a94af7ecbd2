#pragma once

#include <cstddef>
#include <cstdint>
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
    // Replaces the `size` bytes written at `offset` by `text`, moving what follows
    // them; false where the bytes are gone (a pipe, a terminal) or on failure.
    virtual bool rewrite(std::uint64_t /*offset*/, std::size_t /*size*/, std::string_view /*text*/) { return false; }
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

// ByteSink::rewrite() for bytes held in a string.
inline bool rewriteBytes(std::string& bytes, std::uint64_t offset, std::size_t size, std::string_view text) {
    if (offset > bytes.size() || size > bytes.size() - offset) return false;
    bytes.replace(static_cast<std::size_t>(offset), size, text);
    return true;
}

class MemorySink final : public ByteSink {
public:
    bool write(const char* data, std::size_t size) override {
        bytes.append(data, size);
        return true;
    }
    bool rewrite(std::uint64_t offset, std::size_t size, std::string_view text) override {
        return rewriteBytes(bytes, offset, size, text);
    }
    std::string bytes;
};

}  // namespace talvor
