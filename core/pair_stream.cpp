#include "pair_stream.h"

#include <cstring>

namespace talvor {

PairReader::PairReader(ByteSource& source, std::size_t bufferSize)
    : source_(source), buffer_(new char[bufferSize]), capacity_(bufferSize) {}

bool PairReader::restart() {
    pos_ = end_ = 0;
    sourceEnded_ = false;
    lines_ = 0;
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
    if (pos_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    if (end_ == capacity_) {
        fail(ErrorKind::LineTooLong, "a pair of lines is longer than " + std::to_string(capacity_) + " bytes");
        return Fill::Error;
    }
    const std::ptrdiff_t n = source_.read(buffer_.get() + end_, capacity_ - end_);
    if (n < 0) {
        fail(ErrorKind::CannotReadInput, source_.errorText());
        return Fill::Error;
    }
    if (n == 0) {
        sourceEnded_ = true;
        return Fill::End;
    }
    end_ += static_cast<std::size_t>(n);
    return Fill::Ok;
}

// Finds the line that starts `from` bytes after pos_: its length without the
// line end, and the bytes to skip to the next line.
PairReader::Scan PairReader::lineAt(std::size_t from, std::size_t& length, std::size_t& advance) {
    std::size_t scanned = from;
    for (;;) {
        const char* base = buffer_.get() + pos_;
        const std::size_t available = end_ - pos_;
        const char* p = base + scanned;
        const std::size_t rest = available - scanned;
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', rest));
        const std::size_t untilLf = lf ? static_cast<std::size_t>(lf - p) : rest;
        const auto* cr = static_cast<const char*>(std::memchr(p, '\r', untilLf));
        if (cr && static_cast<std::size_t>(cr - base) + 1 < available) {
            length = static_cast<std::size_t>(cr - base) - from;
            advance = length + (cr[1] == '\n' ? 2 : 1);
            return Scan::Line;
        }
        if (!cr && lf) {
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

PairReader::Status PairReader::next(GroupPair& pair) {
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
    const char* base = buffer_.get() + pos_;
    pair.code = std::string_view(base, codeLength);
    pair.value = std::string_view(base + codeAdvance, valueLength);
    pos_ += codeAdvance + valueAdvance;
    lines_ += 2;
    return Status::Pair;
}

PairWriter::PairWriter(ByteSink& sink, std::size_t bufferSize)
    : sink_(sink), buffer_(new char[bufferSize]), capacity_(bufferSize) {}

void PairWriter::put(const char* data, std::size_t size) {
    if (size > capacity_ - used_) {
        if (!flush()) return;
        if (size > capacity_) {
            failed_ = !sink_.write(data, size);
            return;
        }
    }
    std::memcpy(buffer_.get() + used_, data, size);
    used_ += size;
}

void PairWriter::line(std::string_view text) {
    if (failed_) return;
    put(text.data(), text.size());
    put("\r\n", 2);
}

bool PairWriter::flush() {
    if (failed_) return false;
    if (used_ > 0) {
        failed_ = !sink_.write(buffer_.get(), used_);
        used_ = 0;
    }
    return !failed_;
}

}  // namespace talvor
