#include "section_passes.h"

#include "pair_reading.h"

// The three passes over a file: the head up to the ENTITIES section, the loop
// over its entities, the tail; the pairs they copy and where they fail.
namespace talvor {

SectionPasses::SectionPasses(PairReader& in, PairWriter* out, const BridgeSettings& settings,
                             std::string_view fileName)
    : in_(in),
      out_(out),
      base_(settings),
      inDrawing_(settings),
      settings_(&inDrawing_),
      fileName_(fileName),
      record_(out != nullptr ? EntityRecord::Keeps::Texts : EntityRecord::Keeps::Sizes) {
    if (!out && settings.kinds.beyondLines()) counting_.emplace(discard_);
}

bool SectionPasses::fail(ErrorKind kind, std::string detail) {
    error_ = ConversionError{kind, std::string(fileName_), in_.linesRead(), std::move(detail)};
    return false;
}

bool SectionPasses::failWriting() { return fail(ErrorKind::CannotWriteOutput, out_->errorText()); }

bool SectionPasses::failReading(PairReader::Status status, ErrorKind endsEarly) {
    if (status == PairReader::Status::End) return fail(endsEarly);
    // The reader has not consumed the line it failed on.
    error_ = ConversionError{in_.errorKind(), std::string(fileName_), in_.linesRead() + 1, in_.errorDetail()};
    return false;
}

bool SectionPasses::failAt(ErrorKind kind, std::uint64_t line, std::string detail) {
    error_ = ConversionError{kind, std::string(fileName_), line, std::move(detail)};
    return false;
}

// A code line that holds no integer. The first line of a file may carry a UTF-8
// byte-order mark before its code; a first line that is no code at all means the
// file is something else.
bool SectionPasses::failCode() {
    const std::uint64_t codeLine = in_.linesRead() - 1;
    if (codeLine == 1) {
        constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
        if (pair_.code.starts_with(kUtf8Mark) &&
            parseSmallInteger(pair_.code.substr(kUtf8Mark.size()), pair_.group)) {
            return !tracker_ || tracker_->see(pair_) || fail(ErrorKind::HandleTooLarge, std::string(pair_.value));
        }
        return failAt(ErrorKind::NotTextDxf, 1, "its first line is not a group code");
    }
    return failAt(ErrorKind::BadGroupCode, codeLine, "\"" + std::string(pair_.code) + "\"");
}

namespace {

// The groups each loop looks at: markers, header variables, an entity's
// paper-space flag, and with a preview of everything its layer and first point.
constexpr GroupStops kSectionStops{0};
constexpr GroupStops kHeaderStops{0, 9};
constexpr GroupStops kEntityStops{0, 67};
constexpr GroupStops kPointedEntityStops{0, 8, 10, 20, 67};
// What an insert's place needs: its block, point, scales, array, rotation, extrusion.
constexpr GroupStops kInsertStops{0, 2, 8, 10, 20, 41, 42, 44, 45, 50, 67, 70, 71, 230};

}  // namespace

void SectionPasses::writePair() {
    if (out_) in_.copyCurrent(*out_, pair_);
}

// Passes over the pairs that neither this pass nor the tracker looks at, copying them.
void SectionPasses::skipPairs(const GroupStops& stops) {
    if (!tracker_) {
        in_.skipPairs(stops, out_);
        return;
    }
    GroupStops seen = stops;
    if (tracker_->addStops(seen)) in_.skipPairs(seen, out_);
}

std::string_view handleSeedText(std::string_view text, std::uint64_t seed, std::optional<std::uint64_t> lastNewHandle,
                                char* buffer) {
    if (!lastNewHandle || seed > *lastNewHandle) return text;
    return {buffer, formatHandle(*lastNewHandle + 1, buffer)};
}

// Notes the header variables the run needs and keeps the handle seed above every
// handle in the file, the new ones included.
void SectionPasses::headPair() {
    // Header variables are read in the HEADER section only, where the file keeps them.
    const Variable variable = variableNext_;
    variableNext_ = !inHeader_                        ? Variable::None
                    : isHandleSeedName(pair_)         ? Variable::HandleSeed
                    : isVariable(pair_, "$INSUNITS") ? Variable::Units
                                                     : Variable::None;
    if (variable == Variable::Units && pair_.group == 70) {
        // Present but no number: told apart from absent.
        if (!parseSmallInteger(pair_.value, stats_.units)) stats_.units = kUnitsUnreadable;
    }
    std::uint64_t seed = 0;
    if (!out_ || variable != Variable::HandleSeed || pair_.group != 5 ||
        parseHandle(pair_.value, seed) != HandleParse::Ok) {
        writePair();
        return;
    }
    char text[kNumberTextSize];
    const std::string_view value = handleSeedText(pair_.value, seed, seed_, text);
    in_.flushCopies();
    seedWritten_.seeds += 1;
    seedWritten_.offset = out_->offset() + pair_.code.size() + 2;
    seedWritten_.input.assign(pair_.value);
    seedWritten_.written.assign(value);
    out_->pair(pair_.code, value);
}

bool SectionPasses::copyHead() {
    bool pending = false;  // a pair read by the BLOCKS section's conversion and left to the head
    bool endOfFile = false;  // the pair read last is an end-of-file marker
    for (;;) {
        if (!pending && !readPair(ErrorKind::NoEntitiesSection)) {
            // A drawing of a header or blocks alone ends with its end-of-file marker:
            // it is copied as it is. One that ends otherwise ends too early.
            if (!endOfFile || !error_ || error_->kind != ErrorKind::NoEntitiesSection) return false;
            error_.reset();
            stats_.noEntitiesSection = true;
            return true;
        }
        pending = false;
        headPair();
        endOfFile = isEndOfFile(pair_);
        if (isSectionEnd(pair_)) inHeader_ = false;
        if (isSectionStart(pair_)) {
            if (!readPair(ErrorKind::NoEntitiesSection)) return false;
            writePair();
            inHeader_ = pair_.group == 2 && valueIs(pair_.value, "HEADER");
            // The header, read by now, names the drawing's units the lengths go into.
            if (valueIs(pair_.value, "ENTITIES") || valueIs(pair_.value, "BLOCKS")) takeUnits();
            if (valueIs(pair_.value, "ENTITIES")) return true;
            // Read block by block to bridge them, or to tell a view what each one draws.
            if (valueIs(pair_.value, "BLOCKS")) {
                if (blocks_ || drawsInserts() ? !convertBlocks(pending) : notesBlockCuts() && !noteBlockCuts(pending)) {
                    return false;
                }
            }
        }
        if (!pending && variableNext_ == Variable::None) skipPairs(inHeader_ ? kHeaderStops : kSectionStops);
    }
}

bool SectionPasses::convertEntities() {
    if (!readPair(ErrorKind::NoEntitiesEnd)) return false;
    for (;;) {
        if (pair_.group == 0) finishOtherEntity();
        if (isSectionEnd(pair_)) break;
        if (pair_.group == 0) {
            const std::optional<CurveKind> kind = curveKindNamed(pair_.value);
            if (kind && settings_->kinds.has(*kind)) {
                if (!(*kind == CurveKind::Line ? bridgeLine() : bridgeCurve(*kind))) return false;
                continue;
            }
            if (kind && observer_ && out_ && observer_->drawsEntities()) {
                if (!drawUnchosen(*kind)) return false;
                continue;
            }
            startOtherEntity(kind);
            if (valueIs(pair_.value, "INSERT") && (drawsInserts() || notesBlockCuts())) inserting_.emplace();
        } else if (pair_.group == 67) {
            otherInPaperSpace_ = isPaperSpaceFlag(pair_);
        } else if (otherPoint_ && (pair_.group == 10 || pair_.group == 20)) {
            notePoint();
        } else if (otherPoint_ && pair_.group == 8 && otherLayer_.empty()) {
            otherLayer_.assign(pair_.value);
        }
        if (inserting_ && pair_.group != 0) noteInsertPair();
        writePair();
        skipPairs(inserting_ ? kInsertStops : otherPoint_ ? kPointedEntityStops : kEntityStops);
        if (!readPair(ErrorKind::NoEntitiesEnd)) return false;
    }
    writePair();
    return true;
}

void SectionPasses::takeUnits() {
    if (!base_.givenIn) return;
    inDrawing_ = inDrawingUnits(base_, stats_.units);
    settings_ = &inDrawing_;
}

bool SectionPasses::copyTail() {
    for (;;) {
        if (!readPair(ErrorKind::NoEndOfFile)) return false;
        writePair();
        if (isEndOfFile(pair_)) return true;
        skipPairs(kSectionStops);
    }
}

bool SectionPasses::finish(bool ok) {
    stats_.linesRead = in_.linesRead();
    if (!ok || !out_) return ok;
    in_.flushCopies();
    if (!out_->flush()) return fail(ErrorKind::CannotWriteOutput, out_->errorText());
    return ok;
}

bool SectionPasses::run() {
    const bool ok = copyHead() && (stats_.noEntitiesSection || (convertEntities() && copyTail()));
    if (contourPlan_) takePlanCounts(stats_, *contourPlan_, settings_->contours);
    return finish(ok);
}

void takePlanCounts(ConversionStats& stats, const ContourPlan& plan, bool contours) {
    if (contours) {
        stats.bridgesMade = plan.bridges();
        stats.bridgesLeftOut = plan.leftOut();
        stats.bridgesOnSharedCuts = plan.leftOutShared();
        stats.bridgesOverQuarter = plan.overQuarter();
        stats.openUnbridged = plan.openUnbridged();
        stats.partsUnbridged = plan.partsUnbridged();
        stats.partsByClass = plan.partsByClass();
        // The counts are the plan's; where the first one is, the pass that wrote it saw.
        PartFalls falls = plan.falls();
        falls.firstAt = stats.falls.firstAt;
        falls.firstLayer = std::move(stats.falls.firstLayer);
        stats.falls = std::move(falls);
    }
    stats.holesSkipped = plan.holes();
    stats.unmatchedEdits = plan.unmatchedEdits();
    stats.handBridgesMerged = plan.mergedHandBridges();
    stats.allGapContours = plan.allGapContours();
}

}  // namespace talvor
