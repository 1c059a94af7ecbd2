#include "pair_stream.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "number_text.h"

namespace talvor {
namespace {

// The first CR or LF at or after p, or limit.
inline const char* findLineEnd(const char* p, const char* limit) {
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (limit - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p < limit && *p != '\r' && *p != '\n') ++p;
    return p;
}

}  // namespace

PairReader::PairReader(ByteSource& source, std::size_t bufferSize)
    : source_(source),
      storage_(new char[bufferSize + kBlock]),
      data_(storage_.get() + (kBlock - reinterpret_cast<std::uintptr_t>(storage_.get()) % kBlock) % kBlock),
      capacity_(bufferSize) {}

bool PairReader::restart() {
    forgetBits();
    copyTo_ = nullptr;
    copyBegin_ = copyEnd_ = 0;
    pos_ = end_ = 0;
    dropped_ = 0;
    sourceEnded_ = false;
    lines_ = 0;
    nulAt_ = kNoNul;
    noteScanLimit();
    startChecked_ = false;
    return source_.rewind();
}

PairReader::Status PairReader::fail(ErrorKind kind, std::string detail) {
    errorKind_ = kind;
    errorDetail_ = std::move(detail);
    return Status::Error;
}

// Makes more bytes available while keeping every unread byte. Offsets relative
// to pos_ stay valid across the call; raw pointers into the buffer do not.
PairReader::Fill PairReader::more() {
    if (sourceEnded_) return Fill::End;
    flushCopies();
    forgetBits();
    if (pos_ > 0) {
        std::memmove(data_, data_ + pos_, end_ - pos_);
        dropped_ += pos_;
        end_ -= pos_;
        if (nulAt_ != kNoNul) nulAt_ -= pos_;
        pos_ = 0;
        noteScanLimit();
    }
    if (end_ == capacity_) {
        fail(ErrorKind::LineTooLong, "a pair of lines is longer than " + std::to_string(capacity_) + " bytes");
        return Fill::Error;
    }
    const std::ptrdiff_t n = source_.read(data_ + end_, capacity_ - end_);
    if (n < 0) {
        fail(ErrorKind::CannotReadInput, source_.errorText());
        return Fill::Error;
    }
    if (n == 0) {
        sourceEnded_ = true;
        return Fill::End;
    }
    const std::size_t from = end_;
    end_ += static_cast<std::size_t>(n);
    noteNul(from);
    noteScanLimit();
    if (!startChecked_ && !checkStart()) return Fill::Error;
    return Fill::Ok;
}

void PairReader::noteNul(std::size_t from) {
    if (nulAt_ != kNoNul) return;
    const void* nul = std::memchr(data_ + from, 0, end_ - from);
    if (nul) nulAt_ = static_cast<std::size_t>(static_cast<const char*>(nul) - data_);
}

// The first bytes tell a binary DXF and a UTF-16 text from a text DXF.
bool PairReader::checkStart() {
    constexpr std::string_view kBinarySentinel = "AutoCAD Binary DXF";
    const std::string_view head(data_, std::min<std::size_t>(end_, kBinarySentinel.size()));
    if (head.size() < kBinarySentinel.size() && !sourceEnded_ && head == kBinarySentinel.substr(0, head.size())) {
        return true;  // too few bytes yet to tell
    }
    startChecked_ = true;
    if (head == kBinarySentinel) {
        fail(ErrorKind::BinaryDxf, {});
        return false;
    }
    if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) {
        fail(ErrorKind::NotTextDxf, "it starts with a UTF-16 byte-order mark");
        return false;
    }
    return true;
}

void PairReader::skipPairs(const GroupStops& stops, PairWriter* out) {
    if (out && !(copyTo_ == out && copyEnd_ == pos_)) {
        flushCopies();
        copyTo_ = out;
        copyBegin_ = copyEnd_ = pos_;
    }
    const char* const data = data_;
    std::size_t pos = pos_;
    std::size_t block = bitsBlock_;
    std::uint64_t bits = bits_;
    std::uint64_t lines = lines_;
    if (block != kNoBlock || startBits(block, bits)) {
        for (;;) {
            // Taken only once the pair is known to be passed over.
            std::size_t nextBlock = block;
            std::uint64_t nextBits = bits;
            std::size_t codeEnd = 0, valueEnd = 0;
            if (!nextEnd(nextBlock, nextBits, codeEnd) || !nextEnd(nextBlock, nextBits, valueEnd)) break;
            int group = 0;
            // Three columns and a CR: the code's terminator is four bytes on.
            if (codeEnd != pos + 4 || !endsInCrlf(pos, codeEnd) || !endsInCrlf(codeEnd + 1, valueEnd) ||
                !parseThreeColumns(data + pos, group) || stops.has(group)) {
                break;
            }
            pos = valueEnd + 1;
            block = nextBlock;
            bits = nextBits;
            lines += 2;
        }
        bitsBlock_ = block;
        bits_ = bits;
    }
    pos_ = pos;
    lines_ = lines;
    if (out) copyEnd_ = pos_;
}

// Finds the line that starts `from` bytes after pos_: its length without the
// line end, and the bytes to skip to the next line.
PairReader::Scan PairReader::lineAt(std::size_t from, std::size_t& length, std::size_t& advance) {
    std::size_t scanned = from;
    for (;;) {
        const char* base = data_ + pos_;
        const std::size_t available = end_ - pos_;
        const char* p = base + scanned;
        const std::size_t rest = available - scanned;
        const char* stop = findLineEnd(p, p + rest);
        const char* lf = stop < p + rest && *stop == '\n' ? stop : nullptr;
        const char* cr = stop < p + rest && *stop == '\r' ? stop : nullptr;
        if (cr && static_cast<std::size_t>(cr - base) + 1 < available) {
            length = static_cast<std::size_t>(cr - base) - from;
            advance = length + (cr[1] == '\n' ? 2 : 1);
            return Scan::Line;
        }
        if (lf) {
            length = static_cast<std::size_t>(lf - base) - from;
            advance = length + 1;
            return Scan::Line;
        }
        // Either no line end yet, or a CR as the last byte: whether an LF follows
        // decides where the next line starts.
        const std::size_t crAt = cr ? static_cast<std::size_t>(cr - base) : 0;
        scanned = cr ? crAt : available;
        const Fill fill = more();
        if (fill == Fill::Error) return Scan::Error;
        if (fill == Fill::End) {
            if (cr) {
                length = crAt - from;
                advance = length + 1;
                return Scan::Line;
            }
            if (available == from) return Scan::NoLine;
            length = advance = available - from;
            return Scan::Line;
        }
    }
}

PairReader::Status PairReader::nextSlowly(GroupPair& pair) {
    std::size_t codeLength = 0, codeAdvance = 0, valueLength = 0, valueAdvance = 0;
    Scan scan = lineAt(0, codeLength, codeAdvance);
    if (scan == Scan::Error) return Status::Error;
    if (scan == Scan::NoLine) return Status::End;
    scan = lineAt(codeAdvance, valueLength, valueAdvance);
    if (scan == Scan::Error) return Status::Error;
    if (scan == Scan::NoLine) {
        // A code line without its value: the input ends in the middle of a pair.
        pos_ += codeAdvance;
        ++lines_;
        return Status::End;
    }
    if (nulAt_ < pos_ + codeAdvance + valueAdvance) {
        // The reader reports the line it failed on as the one after those consumed.
        if (nulAt_ >= pos_ + codeAdvance) ++lines_;
        return fail(ErrorKind::NotTextDxf, "it holds a NUL byte");
    }
    const char* base = data_ + pos_;
    pair.code = std::string_view(base, codeLength);
    pair.value = std::string_view(base + codeAdvance, valueLength);
    pairBegin_ = pos_;
    pairCrlf_ = codeAdvance == codeLength + 2 && valueAdvance == valueLength + 2 && base[codeLength] == '\r' &&
                base[codeAdvance + valueLength] == '\r';
    pos_ += codeAdvance + valueAdvance;
    lines_ += 2;
    return Status::Pair;
}

// A pair that does not extend the pending run: it starts a new run, or, with other
// line ends than CR LF, is written line by line.
void PairReader::startCopy(PairWriter& out, const GroupPair& pair) {
    flushCopies();
    if (!pairCrlf_) {
        out.pair(pair);
        return;
    }
    copyTo_ = &out;
    copyBegin_ = pairBegin_;
    copyEnd_ = pos_;
}

void PairReader::flushCopies() {
    if (copyTo_ && copyEnd_ > copyBegin_) copyTo_->raw(data_ + copyBegin_, copyEnd_ - copyBegin_);
    copyBegin_ = copyEnd_ = 0;
}

PairWriter::PairWriter(ByteSink& sink, std::size_t bufferSize)
    : sink_(sink), buffer_(new char[bufferSize]), capacity_(bufferSize) {}

void PairWriter::put(const char* data, std::size_t size) {
    if (failed_) return;
    if (size > capacity_ - used_) {
        if (!flush()) return;
        // Large blocks go straight to the sink rather than through the buffer.
        if (size >= capacity_ / 2) {
            failed_ = !sink_.write(data, size);
            handed_ += size;
            return;
        }
    }
    std::memcpy(buffer_.get() + used_, data, size);
    used_ += size;
}

void PairWriter::lineSlowly(std::string_view text) {
    put(text.data(), text.size());
    put("\r\n", 2);
}

std::size_t PairWriter::formatLongGroupCode(int group, char* out) {
    const auto [end, ec] = std::to_chars(out, out + 11, group);
    return static_cast<std::size_t>(end - out);
}

void PairWriter::pairSlowly(int group, std::string_view value) {
    char code[12];
    const std::size_t size = formatGroupCode(group, code);
    put(code, size);
    put("\r\n", 2);
    line(value);
}

void PairWriter::handlePair(int group, std::uint64_t handle) {
    std::size_t size = 0;
    formattedPair(group, [&](char* out) { return size = formatHandle(handle, out); });
    if (slots_) slots_->push_back({offset() - size - 2, handle, size});
}

bool PairWriter::flush() {
    if (failed_) return false;
    if (used_ > 0) {
        failed_ = !sink_.write(buffer_.get(), used_);
        handed_ += used_;
        used_ = 0;
    }
    return !failed_;
}

}  // namespace talvor
