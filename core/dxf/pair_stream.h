#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "byte_io.h"
#include "conversion_error.h"
#include "group_pair.h"
#include "number_text.h"
#include "short_copy.h"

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

    // Line terminators (an LF, or a CR without an LF after it) are found from bit
    // masks of whole 64-byte blocks: bits_ holds those of the block at bitsBlock_
    // not yet read. The hot paths keep both in locals and store them once.
    static constexpr std::size_t kNoBlock = ~std::size_t{0};

    static std::uint64_t terminatorBits(const char* block);
    [[gnu::always_inline]] bool startBits(std::size_t& block, std::uint64_t& bits) const;
    [[gnu::always_inline]] bool nextEnd(std::size_t& block, std::uint64_t& bits, std::size_t& end) const;
    void forgetBits() { bitsBlock_ = kNoBlock; }
    // After the bytes read change: the blocks that can be scanned end before it.
    void noteScanLimit() { scanLimit_ = std::min(end_ - std::min<std::size_t>(end_, 1), nulAt_); }
    // Whether the line from begin to its terminator at end ends in CR LF: a CR just
    // before a terminator is no terminator itself only when an LF follows it.
    bool endsInCrlf(std::size_t begin, std::size_t end) const { return end > begin && data_[end - 1] == '\r'; }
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
    std::size_t bitsBlock_ = kNoBlock;
    std::uint64_t bits_ = 0;
    // A block is scanned when it and the byte after it (whether an LF follows a CR
    // decides that line's end) are read, and it lies before the first NUL, which
    // the slow path reports.
    std::size_t scanLimit_ = 0;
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

// A new handle written where the writer does not know yet what handles it may
// use: the part of a drawing it writes learns that once the parts before it are
// written, and the handle's text is written anew then.
struct HandleSlot {
    std::uint64_t offset = 0;  // of the handle's text among the bytes written
    std::uint64_t handle = 0;  // the writer's own number for it, from 1
    std::size_t size = 0;      // of its text as written
};

// Writes lines ending in CR LF through one fixed buffer. A failed write is sticky:
// later writes are dropped and flush() reports it.
class PairWriter {
public:
    // A quarter of a megabyte: a quarter as many writes as with 64 KiB, the one-thread run 2–4 % faster.
    static constexpr std::size_t kDefaultBufferSize = std::size_t{256} << 10;

    explicit PairWriter(ByteSink& sink, std::size_t bufferSize = kDefaultBufferSize);

    void line(std::string_view text) {
        if (text.size() + 2 <= capacity_ - used_) {
            char* at = buffer_.get() + used_;
            copyShort(at, text.data(), text.size());
            at[text.size()] = '\r';
            at[text.size() + 1] = '\n';
            used_ += text.size() + 2;
            return;
        }
        lineSlowly(text);
    }
    // Bytes that already hold whole lines ending in CR LF.
    void raw(const char* data, std::size_t size) {
        if (size <= capacity_ - used_) {
            copyShort(buffer_.get() + used_, data, size);
            used_ += size;
            return;
        }
        put(data, size);
    }
    void pair(std::string_view code, std::string_view value) {
        line(code);
        line(value);
    }
    void pair(const GroupPair& p) { pair(p.code, p.value); }
    // A pair whose code is written the usual way, right-aligned in three columns.
    void pair(int group, std::string_view value) {
        if (group >= 0 && group < 1000 && kCodeLine <= capacity_ - used_) {
            codeLineAt(buffer_.get() + used_, group);
            used_ += kCodeLine;
            line(value);
            return;
        }
        pairSlowly(group, value);
    }
    // A pair whose value `format(out)` writes, at most kNumberTextSize bytes at
    // out, returning how many: straight into the buffer, where it has room.
    template <typename Format>
    void formattedPair(int group, const Format& format) {
        if (group >= 0 && group < 1000 && kCodeLine + kNumberTextSize + 2 <= capacity_ - used_) {
            char* const at = buffer_.get() + used_;
            codeLineAt(at, group);
            const std::size_t size = format(at + kCodeLine);
            at[kCodeLine + size] = '\r';
            at[kCodeLine + size + 1] = '\n';
            used_ += kCodeLine + size + 2;
            return;
        }
        char text[kNumberTextSize];
        pair(group, std::string_view(text, format(text)));
    }
    // A pair whose value is `value` as `format` (formatNumber, formatComputedNumber) writes it.
    template <std::size_t (*format)(double, char*)>
    void numberPair(int group, double value) {
        formattedPair(group, [value](char* out) { return format(value, out); });
    }
    // A pair whose value is an integer (a count, flags).
    void integerPair(int group, long long value) {
        formattedPair(group, [value](char* out) {
            return static_cast<std::size_t>(std::to_chars(out, out + kNumberTextSize, value).ptr - out);
        });
    }
    static std::size_t formatGroupCode(int group, char* out) {
        if (group >= 0 && group < 1000) {
            std::memcpy(out, kCodeLines.text[group], 3);
            return 3;
        }
        return formatLongGroupCode(group, out);
    }

    // A pair whose value is a new handle; noted among the slots, when asked to keep them.
    void handlePair(int group, std::uint64_t handle);
    void keepSlots(std::vector<HandleSlot>* kept) { slots_ = kept; }

    bool flush();
    bool failed() const { return failed_; }
    // Bytes written so far, the buffered ones included: where the next byte goes.
    std::uint64_t offset() const { return handed_ + used_; }
    std::string errorText() const { return sink_.errorText(); }

private:
    static constexpr std::size_t kCodeLine = 5;  // three columns and CR LF
    // The code line of a group of three columns at `at`, kCodeLine bytes.
    static void codeLineAt(char* at, int group) {
        std::memcpy(at, kCodeLines.text[group], 4);
        at[4] = '\n';
    }
    static std::size_t formatLongGroupCode(int group, char* out);
    void lineSlowly(std::string_view text);
    void pairSlowly(int group, std::string_view value);
    void put(const char* data, std::size_t size);

    ByteSink& sink_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::uint64_t handed_ = 0;  // bytes given to the sink
    std::vector<HandleSlot>* slots_ = nullptr;
    bool failed_ = false;
};

// The reader's hot path, here so that it is inlined where pairs are read.

#ifdef __SSE2__
// The line terminators among the 64 bytes at block: each LF, and each CR that no
// LF follows. Reads one byte past the block, to see what follows a CR at its end.
inline std::uint64_t PairReader::terminatorBits(const char* block) {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    std::uint64_t crs = 0, lfs = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
        crs |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)))) << (16 * i);
        lfs |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)))) << (16 * i);
    }
    const std::uint64_t lfAfter = (lfs >> 1) | (block[kBlock] == '\n' ? std::uint64_t{1} << 63 : 0);
    return lfs | (crs & ~lfAfter);
}
#endif

// The terminators of the block that holds pos_, from pos_ on.
inline bool PairReader::startBits(std::size_t& block, std::uint64_t& bits) const {
#ifdef __SSE2__
    block = pos_ & ~(kBlock - 1);
    if (block + kBlock > scanLimit_) return false;
    bits = terminatorBits(data_ + block) & (~std::uint64_t{0} << (pos_ - block));
    return true;
#else
    (void)block;
    (void)bits;
    return false;
#endif
}

// The next terminator after those taken from block and bits; false where the
// blocks that can be scanned end.
inline bool PairReader::nextEnd(std::size_t& block, std::uint64_t& bits, std::size_t& end) const {
#ifdef __SSE2__
    while (bits == 0) {
        block += kBlock;
        if (block + kBlock > scanLimit_) return false;
        bits = terminatorBits(data_ + block);
    }
    end = block + static_cast<std::size_t>(__builtin_ctzll(bits));
    bits &= bits - 1;
    return true;
#else
    (void)block;
    (void)bits;
    (void)end;
    return false;
#endif
}

inline PairReader::Status PairReader::next(GroupPair& pair) {
    // Nearly every pair lies whole in the blocks already read.
    std::size_t block = bitsBlock_;
    std::uint64_t bits = bits_;
    std::size_t codeEnd = 0, valueEnd = 0;
    if ((block != kNoBlock || startBits(block, bits)) && nextEnd(block, bits, codeEnd) &&
        nextEnd(block, bits, valueEnd)) {
        const std::size_t begin = pos_;
        const char* const data = data_;
        const bool codeCrlf = endsInCrlf(begin, codeEnd);
        const bool valueCrlf = endsInCrlf(codeEnd + 1, valueEnd);
        bitsBlock_ = block;
        bits_ = bits;
        pairBegin_ = begin;
        pairCrlf_ = codeCrlf && valueCrlf;
        pos_ = valueEnd + 1;
        lines_ += 2;
        pair.code = std::string_view(data + begin, codeEnd - begin - codeCrlf);
        pair.value = std::string_view(data + codeEnd + 1, valueEnd - codeEnd - 1 - valueCrlf);
        return Status::Pair;
    }
    // The slow path reads on from pos_ by itself.
    forgetBits();
    return nextSlowly(pair);
}

}  // namespace talvor
