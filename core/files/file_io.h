#pragma once

#include <cstdint>
#include <string>

#include "byte_io.h"

namespace talvor {

// An input file read with plain system calls: no stdio buffer on top of ours.
class FileSource final : public ByteSource {
public:
    FileSource() = default;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    ~FileSource() override;

    bool open(const std::string& path);
    // Reads an already open descriptor, such as the standard input, without closing it.
    void adopt(int fd) {
        fd_ = fd;
        owned_ = false;
    }
    std::ptrdiff_t read(char* data, std::size_t size) override;
    bool rewind() override;
    std::string errorText() const override { return error_; }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    bool owned_ = true;
    std::string error_;
};

// Makes a stream that can be read only once, such as a pipe, readable twice: the
// first pass keeps what it reads in an unnamed temporary file, and rewind()
// turns to that file, and to the stream again where the file ends. A pass stops
// at the drawing's end-of-file marker, so a source that never ends is read no
// further than its drawing; a source without one ends at kMaxBytes.
class SpooledSource final : public ByteSource {
public:
    static constexpr std::uint64_t kMaxBytes = std::uint64_t{64} << 30;

    explicit SpooledSource(ByteSource& stream) : stream_(stream) {}
    SpooledSource(const SpooledSource&) = delete;
    SpooledSource& operator=(const SpooledSource&) = delete;
    ~SpooledSource() override;

    // Creates the temporary file; false with errorText() set.
    bool open();
    std::ptrdiff_t read(char* data, std::size_t size) override;
    bool rewind() override;
    std::string errorText() const override { return error_; }

private:
    std::ptrdiff_t failed();

    ByteSource& stream_;
    int spool_ = -1;
    bool replaying_ = false;
    std::uint64_t replayedTo_ = 0;
    std::uint64_t kept_ = 0;
    std::string error_;
};

// Writes to an already open descriptor; the owner opens and closes it.
class FdSink final : public ByteSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    bool write(const char* data, std::size_t size) override;
    // For a file written from its start: moves the rest of the file by the
    // difference in size, a buffer at a time, and leaves it at its new end.
    bool rewrite(std::uint64_t offset, std::size_t size, std::string_view text) override;
    std::string errorText() const override { return error_; }

private:
    bool fail();
    bool moveTail(std::uint64_t from, std::uint64_t end, std::int64_t by);
    bool writeAt(const char* data, std::size_t size, std::uint64_t offset);

    int fd_;
    std::string error_;
};

// The system's text for the current errno.
std::string systemErrorText();

// pwrite() until all of `data` is written; false with errno set.
bool writeAllAt(int fd, const char* data, std::size_t size, std::uint64_t offset);

}  // namespace talvor
