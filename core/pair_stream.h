#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "byte_io.h"
#include "conversion_error.h"
#include "group_pair.h"

namespace talvor {

class PairWriter;

// Reads a DXF text file two lines at a time through one fixed buffer.
// CR LF, a lone LF and a lone CR each end a line; the bytes of a line are never changed.
class PairReader {
public:
    enum class Status { Pair, End, Error };

    // The longest pair (both lines) the reader accepts; real DXF lines stay far below it.
    static constexpr std::size_t kDefaultBufferSize = std::size_t{1} << 20;

    explicit PairReader(ByteSource& source, std::size_t bufferSize = kDefaultBufferSize);

    // Status::Pair with `pair` set; Status::End when no whole pair is left;
    // Status::Error with errorKind()/errorDetail() set.
    Status next(GroupPair& pair);

    // Back to the start of the input for another pass.
    bool restart();

    // Writes the pair last read to `out` as it was read. Runs of such pairs whose
    // lines already end in CR LF are handed over later as one block of their raw
    // bytes; flushCopies() hands over what is pending, and must come before
    // anything else is written to `out`.
    void copyCurrent(PairWriter& out, const GroupPair& pair);
    void flushCopies();

    // Lines consumed so far: after a pair, the number of its value line.
    std::uint64_t linesRead() const { return lines_; }
    ErrorKind errorKind() const { return errorKind_; }
    const std::string& errorDetail() const { return errorDetail_; }

private:
    enum class Scan { Line, NoLine, Error };
    enum class Fill { Ok, End, Error };

    Status nextSlowly(GroupPair& pair);
    [[gnu::always_inline]] const char* lineEnd(const char* p, const char* limit);
    Scan lineAt(std::size_t from, std::size_t& length, std::size_t& advance);
    Fill more();
    Status fail(ErrorKind kind, std::string detail);

    ByteSource& source_;
    std::unique_ptr<char[]> storage_;
    char* data_;  // storage_ aligned to whole blocks
    std::size_t capacity_;
    // Where the CRs and LFs are in one 64-byte block of data_: one bit a byte.
    const char* block_ = nullptr;
    std::uint64_t blockEnds_ = 0;
    std::size_t pos_ = 0;  // first unread byte
    std::size_t end_ = 0;  // end of the bytes read so far
    bool sourceEnded_ = false;
    std::uint64_t lines_ = 0;
    std::size_t pairBegin_ = 0;  // where the pair last read starts
    bool pairCrlf_ = false;      // both its lines end in CR LF
    PairWriter* copyTo_ = nullptr;
    std::size_t copyBegin_ = 0, copyEnd_ = 0;  // raw bytes waiting for copyTo_
    ErrorKind errorKind_ = ErrorKind::CannotReadInput;
    std::string errorDetail_;
};

// Writes lines ending in CR LF through one fixed buffer. A failed write is sticky:
// later writes are dropped and flush() reports it.
class PairWriter {
public:
    static constexpr std::size_t kDefaultBufferSize = std::size_t{64} << 10;

    explicit PairWriter(ByteSink& sink, std::size_t bufferSize = kDefaultBufferSize);

    void line(std::string_view text) {
        if (text.size() + 2 <= capacity_ - used_) {
            char* at = buffer_.get() + used_;
            std::memcpy(at, text.data(), text.size());
            at[text.size()] = '\r';
            at[text.size() + 1] = '\n';
            used_ += text.size() + 2;
            return;
        }
        lineSlowly(text);
    }
    // Bytes that already hold whole lines ending in CR LF.
    void raw(const char* data, std::size_t size);
    void pair(std::string_view code, std::string_view value) {
        line(code);
        line(value);
    }
    void pair(const GroupPair& p) { pair(p.code, p.value); }

    bool flush();
    bool failed() const { return failed_; }
    std::string errorText() const { return sink_.errorText(); }

private:
    void lineSlowly(std::string_view text);
    void put(const char* data, std::size_t size);

    ByteSink& sink_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

}  // namespace talvor
