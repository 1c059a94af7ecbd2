/*
 * Streams a drawing pair by pair through three stages: the head up to the ENTITIES name, the
 * entities, then the tail to the end-of-file marker. Each LINE among the entities is replaced by
 * the segments planned for it. The stages share one current pair and must run in that order, as
 * each begins where the one before stopped. With a null output nothing is written, but pairs are
 * still checked and segments counted. A failing step stores error_ and returns false, which ends
 * the run.
 */
#include "section_passes.h"

#include <cmath>

namespace talvor {

SectionPasses::SectionPasses(PairReader& in, PairWriter* out, const BridgeSettings& settings,
                             std::string_view fileName)
    : in_(in), out_(out), settings_(settings), fileName_(fileName) {}

bool SectionPasses::fail(ErrorKind kind, std::string detail) {
    error_ = ConversionError{kind, std::string(fileName_), in_.linesRead(), std::move(detail)};
    return false;
}

// Called for every pair: the failures, rare, are kept out of its way.
inline bool SectionPasses::readPair(ErrorKind endsEarly) {
    // A write that failed earlier is noticed here, on the next read, so writePair and its callers
    // need not test for it.
    if (out_ && out_->failed()) [[unlikely]]
        return failWriting();
    const PairReader::Status status = in_.next(pair_);
    if (status != PairReader::Status::Pair) [[unlikely]]
        return failReading(status, endsEarly);
    if (in_.linesRead() == 2 && pair_.code.ends_with("Binary DXF")) [[unlikely]]
        return failAt(ErrorKind::BinaryDxf, 1);
    if (tracker_ && !tracker_->see(pair_)) [[unlikely]]
        return fail(ErrorKind::HandleTooLarge, std::string(pair_.value));
    return true;
}

bool SectionPasses::failWriting() { return fail(ErrorKind::CannotWriteOutput, out_->errorText()); }

bool SectionPasses::failReading(PairReader::Status status, ErrorKind endsEarly) {
    if (status == PairReader::Status::End) return fail(endsEarly);
    // The reader has not consumed the line it failed on.
    error_ = ConversionError{in_.errorKind(), std::string(fileName_), in_.linesRead() + 1, in_.errorDetail()};
    return false;
}

bool SectionPasses::failAt(ErrorKind kind, std::uint64_t line) {
    error_ = ConversionError{kind, std::string(fileName_), line, {}};
    return false;
}

void SectionPasses::writePair() {
    if (out_) in_.copyCurrent(*out_, pair_);
}

// The header's handle seed must stay above every handle in the file, the new ones included.
void SectionPasses::writeHeadPair() {
    const bool seedValue = seedValueNext_ && pair_.code == "  5";
    seedValueNext_ = isHandleSeedName(pair_);
    std::uint64_t seed = 0;
    // The value is replaced only when it is at most *seed_: with *seed_ at 47, a value of 40 or 47
    // becomes 48, while 48 is copied unchanged.
    if (!out_ || !seed_ || !seedValue || parseHandle(pair_.value, seed) != HandleParse::Ok || seed > *seed_) {
        writePair();
        return;
    }
    char text[kNumberTextSize];
    in_.flushCopies();
    out_->pair(pair_.code, std::string_view(text, formatHandle(*seed_ + 1, text)));
}

bool SectionPasses::copyHead() {
    for (;;) {
        if (!readPair(ErrorKind::NoEntitiesSection)) return false;
        writeHeadPair();
        if (isSectionStart(pair_)) {
            if (!readPair(ErrorKind::NoEntitiesSection)) return false;
            writePair();
            if (pair_.value == "ENTITIES") return true;
        }
    }
}

bool SectionPasses::convertEntities() {
    if (!readPair(ErrorKind::NoEntitiesEnd)) return false;
    // At the top of each turn pair_ is read but not yet written. bridgeLine keeps to this by
    // stopping at the next code 0 pair, so another read after it would lose that pair.
    for (;;) {
        if (isSectionEnd(pair_)) break;
        if (isLineStart(pair_)) {
            if (!bridgeLine()) return false;
            continue;
        }
        if (pair_.code == kCode0) ++stats_.entitiesCopied;
        writePair();
        if (!readPair(ErrorKind::NoEntitiesEnd)) return false;
    }
    writePair();
    return true;
}

bool SectionPasses::copyTail() {
    do {
        if (!readPair(ErrorKind::NoEndOfFile)) return false;
        writePair();
    } while (!isEndOfFile(pair_));
    return true;
}

namespace {

// Every value the segment formulas form stays below this sum times a small factor,
// so a finite sum means finite points.
double magnitude(const LineEntity& line, const BridgeSettings& settings) {
    return 8 * (std::abs(line.x1) + std::abs(line.y1) + std::abs(line.x2) + std::abs(line.y2) + line.length +
                settings.bridgeWidth + settings.edgeDistance);
}

}  // namespace

bool SectionPasses::bridgeLine() {
    const std::uint64_t startLine = in_.linesRead() - 1;
    const bool writing = out_ != nullptr;
    if (writing) line_.reset();
    else line_.resetPoints();
    for (;;) {
        if (!readPair(ErrorKind::NoEntitiesEnd)) return false;
        if (pair_.code == kCode0) break;
        if (!takeLineGroup(line_, pair_, writing)) {
            return fail(ErrorKind::BadCoordinate,
                        "group \"" + std::string(pair_.code) + "\" has \"" + std::string(pair_.value) + "\"");
        }
    }
    computeDirection(line_);
    // Tested before any planning or writing, so a LINE that overflows leaves no segment in the
    // output.
    if (!std::isfinite(magnitude(line_, settings_))) return failAt(ErrorKind::CoordinateOverflow, startLine);
    const SegmentPlan plan = planSegments(line_.length, settings_);
    if (out_) {
        in_.flushCopies();
        const LineTrig trig = lineTrig(line_, plan);
        for (int i = 0; i < plan.count; ++i) {
            writeSegment(*out_, line_, trig, nextHandle_ + 1 + static_cast<std::uint64_t>(i),
                         plan.segments[static_cast<std::size_t>(i)]);
        }
    }
    // The counter also advances without an output, so counting and writing number alike. From 100,
    // three segments are passed 101 to 103, and the next LINE starts at 104.
    nextHandle_ += static_cast<std::uint64_t>(plan.count);
    ++stats_.linesBridged;
    stats_.segmentsWritten += static_cast<std::uint64_t>(plan.count);
    stats_.bridgesMade += static_cast<std::uint64_t>(plan.bridges);
    return true;
}

bool SectionPasses::run() {
    const bool ok = copyHead() && convertEntities() && copyTail();
    stats_.linesRead = in_.linesRead();
    if (!ok || !out_) return ok;
    in_.flushCopies();
    // readPair cannot notice writes that fail after the last read, so this result decides whether
    // the run succeeded.
    if (!out_->flush()) return fail(ErrorKind::CannotWriteOutput, out_->errorText());
    return ok;
}

}  // namespace talvor
