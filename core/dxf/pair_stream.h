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
// What cannot be a text DXF (a binary DXF, UTF-16, a NUL byte before the pair
// that holds it) is refused as soon as it is met.
class PairReader {
public:
    enum class Status { Pair, End, Error };

    // The longest pair (both lines) the reader accepts; real DXF lines stay far below it.
    static constexpr std::size_t kDefaultBufferSize = std::size_t{1} << 20;

    explicit PairReader(ByteSource& source, std::size_t bufferSize = kDefaultBufferSize);

    // Status::Pair with `pair` set; Status::End when no whole pair is left;
    // Status::Error with errorKind()/errorDetail() set.
    [[gnu::always_inline]] Status next(GroupPair& pair);

    // Back to the start of the input for another pass.
    bool restart();

    // Writes the pair last read to `out` as it was read. Runs of such pairs whose
    // lines already end in CR LF are handed over later as one block of their raw
    // bytes; flushCopies() hands over what is pending, and must come before
    // anything else is written to `out`.
    void copyCurrent(PairWriter& out, const GroupPair& pair) {
        if (pairCrlf_ && copyTo_ == &out && copyEnd_ == pairBegin_) {
            copyEnd_ = pos_;
            return;
        }
        startCopy(out, pair);
    }
    void flushCopies();
    // Passes over the pairs ahead that need no look of their own: a code in three
    // columns whose group is not in `stops`, both lines ending in CR LF. They are
    // written to `out`, when given, as copyCurrent() writes them, and count as read.
    // The first other pair is left for next().
    void skipPairs(const GroupStops& stops, PairWriter* out);

    // Lines consumed so far: after a pair, the number of its value line.
    std::uint64_t linesRead() const { return lines_; }
    // Bytes of the source consumed so far: where the next pair starts.
    std::uint64_t offset() const { return dropped_ + pos_; }
    // The source is a part of a drawing that starts after `lines` lines: the
    // checks of a file's first bytes are not made, and lines count on from there.
    void resumeAfter(std::uint64_t lines) {
        lines_ = lines;
        startChecked_ = true;
    }
    ErrorKind errorKind() const { return errorKind_; }
    const std::string& errorDetail() const { return errorDetail_; }

private:
    enum class Scan { Line, NoLine, Error };
    enum class Fill { Ok, End, Error };
    static constexpr std::size_t kBlock = 64;

    // Line ends are found a batch at a time, as the offsets of their terminators
    // (an LF, or a CR without an LF after it).
    static constexpr std::size_t kIndexSize = 1024;
    static constexpr std::size_t kIndexable = std::size_t{1} << 32;
    static constexpr std::size_t kNotIndexed = ~std::size_t{0};

    [[gnu::noinline]] bool indexLines();
    // Whether the line from begin to its terminator at end ends in CR LF: a CR just
    // before a terminator is no terminator itself only when an LF follows it.
    bool endsInCrlf(std::size_t begin, std::size_t end) const { return end > begin && data_[end - 1] == '\r'; }
    void forgetIndex() {
        indexRead_ = indexEnd_ = 0;
        indexedTo_ = kNotIndexed;
    }
    Status nextSlowly(GroupPair& pair);
    bool checkStart();
    void noteNul(std::size_t from);
    void startCopy(PairWriter& out, const GroupPair& pair);
    Scan lineAt(std::size_t from, std::size_t& length, std::size_t& advance);
    Fill more();
    Status fail(ErrorKind kind, std::string detail);

    ByteSource& source_;
    std::unique_ptr<char[]> storage_;
    char* data_;  // storage_ aligned to whole 64-byte blocks
    std::size_t capacity_;
    std::uint32_t index_[kIndexSize + kBlock];
    std::uint32_t indexRead_ = 0, indexEnd_ = 0;  // the line ends not yet read
    std::size_t indexedTo_ = kNotIndexed;          // the block the index goes on from
    std::size_t pos_ = 0;  // first unread byte
    std::size_t end_ = 0;  // end of the bytes read so far
    std::uint64_t dropped_ = 0;  // bytes moved out of the buffer before data_
    bool sourceEnded_ = false;
    std::uint64_t lines_ = 0;
    std::size_t pairBegin_ = 0;  // where the pair last read starts
    bool pairCrlf_ = false;      // both its lines end in CR LF
    PairWriter* copyTo_ = nullptr;
    std::size_t copyBegin_ = 0, copyEnd_ = 0;  // raw bytes waiting for copyTo_
    // Where the first NUL byte of the buffer is; no text DXF holds one.
    std::size_t nulAt_ = kNoNul;
    static constexpr std::size_t kNoNul = ~std::size_t{0};
    bool startChecked_ = false;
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
    // A pair whose code is written the usual way, right-aligned in three columns.
    void pair(int group, std::string_view value) {
        char text[12];
        pair(std::string_view(text, formatGroupCode(group, text)), value);
    }
    static std::size_t formatGroupCode(int group, char* out) {
        if (group >= 0 && group < 1000) {
            out[0] = group >= 100 ? static_cast<char>('0' + group / 100) : ' ';
            out[1] = group >= 10 ? static_cast<char>('0' + group / 10 % 10) : ' ';
            out[2] = static_cast<char>('0' + group % 10);
            return 3;
        }
        return formatLongGroupCode(group, out);
    }

    bool flush();
    bool failed() const { return failed_; }
    std::string errorText() const { return sink_.errorText(); }

private:
    static std::size_t formatLongGroupCode(int group, char* out);
    void lineSlowly(std::string_view text);
    void put(const char* data, std::size_t size);

    ByteSink& sink_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

// The reader's hot path, here so that it is inlined where pairs are read.

inline PairReader::Status PairReader::next(GroupPair& pair) {
    // Nearly every pair lies whole in the blocks already read.
    if (indexEnd_ - indexRead_ >= 2 || indexLines()) {
        const std::size_t codeEnd = index_[indexRead_];
        const std::size_t valueEnd = index_[indexRead_ + 1];
        const std::size_t begin = pos_;
        const char* const data = data_;
        const bool codeCrlf = endsInCrlf(begin, codeEnd);
        const bool valueCrlf = endsInCrlf(codeEnd + 1, valueEnd);
        indexRead_ += 2;
        pairBegin_ = begin;
        pairCrlf_ = codeCrlf && valueCrlf;
        pos_ = valueEnd + 1;
        lines_ += 2;
        pair.code = std::string_view(data + begin, codeEnd - begin - codeCrlf);
        pair.value = std::string_view(data + codeEnd + 1, valueEnd - codeEnd - 1 - valueCrlf);
        return Status::Pair;
    }
    // The slow path reads on from pos_ by itself.
    forgetIndex();
    return nextSlowly(pair);
}

}  // namespace talvor
