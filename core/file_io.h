#pragma once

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
    std::ptrdiff_t read(char* data, std::size_t size) override;
    bool rewind() override;
    std::string errorText() const override { return error_; }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    std::string error_;
};

// Writes to an already open descriptor; the owner opens and closes it.
class FdSink final : public ByteSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    bool write(const char* data, std::size_t size) override;
    std::string errorText() const override { return error_; }

private:
    int fd_;
    std::string error_;
};

// The system's text for the current errno.
std::string systemErrorText();

}  // namespace talvor
