#include "section_passes.h"

#include "dxf_names.h"
#include "pair_reading.h"

// The BLOCKS section walked block by block: the definitions to bridge, each at
// the scale its inserts show it, and what a view that draws inserts is told.
namespace talvor {

// The BLOCKS section: the definitions model space inserts get their entities
// bridged as model space's are, each once in its own coordinates; the rest is copied.
// The section ends at its ENDSEC, or where another section starts, as the head
// reads it without --blocks: the option never changes which ENTITIES is converted.
bool SectionPasses::convertBlocks(bool& pending) {
    if (!readPair(ErrorKind::NoEntitiesSection)) return false;
    for (;;) {
        // A block that lacks its ENDBLK ends with the section.
        if (isSectionEnd(pair_) || isSectionStart(pair_)) enterBlock({}, nullptr);
        if (isSectionEnd(pair_)) {
            writePair();
            return true;
        }
        if (isSectionStart(pair_)) {
            pending = true;
            return true;
        }
        if (isMarker(pair_, "BLOCK")) {
            if (!copyBlockHeader()) return false;
            continue;
        }
        if (pair_.group == 0) finishInsert(false);  // a block holds no paper space
        if (isMarker(pair_, "ENDBLK")) {
            enterBlock({}, nullptr);
            definingBlock_.clear();
            stats_.blockCuts.defining({});
        }
        if (pair_.group == 0 && (!block_.empty() || drawsInserts())) {
            const std::optional<CurveKind> kind = curveKindNamed(pair_.value);
            if (kind && notesBlockCuts() && settings_->kinds.has(*kind)) stats_.blockCuts.cut();
            if (kind && !block_.empty() && settings_->kinds.has(*kind)) {
                if (!(*kind == CurveKind::Line ? bridgeLine() : bridgeCurve(*kind))) return false;
                continue;
            }
            // What a block draws that is not bridged, for a view that draws its inserts.
            if (kind && !definingBlock_.empty() && drawsInserts() && observer_->drawsEntities()) {
                if (!drawUnchosen(*kind)) return false;
                continue;
            }
            if (valueIs(pair_.value, "INSERT") && (drawsInserts() || notesBlockCuts())) {
                inserting_.emplace();
                inserting_->within = definingBlock_;
            }
        } else if (inserting_) {
            noteInsertPair();
        }
        writePair();
        if (!readPair(ErrorKind::NoEntitiesSection)) return false;
    }
}

// The BLOCKS section of a run that leaves blocks as they are, copied as the head
// copies it, noting only which blocks cut and which they insert.
bool SectionPasses::noteBlockCuts(bool& pending) {
    static constexpr GroupStops kNameStops{0, 2};
    enum class Named { Nothing, Block, Insert } next = Named::Nothing;
    for (;;) {
        if (!readPair(ErrorKind::NoEntitiesSection)) return false;
        if (isSectionEnd(pair_)) {
            writePair();
            return true;
        }
        // The head reads on from another section, or from the end of a drawing without ENTITIES.
        if (isSectionStart(pair_) || isEndOfFile(pair_)) {
            pending = true;
            return true;
        }
        if (pair_.group == 0) {
            next = isMarker(pair_, "BLOCK") ? Named::Block : isMarker(pair_, "INSERT") ? Named::Insert : Named::Nothing;
            if (isMarker(pair_, "ENDBLK")) {
                stats_.blockCuts.defining({});
                definingBlock_.clear();
            }
            const std::optional<CurveKind> kind = curveKindNamed(pair_.value);
            if (kind && settings_->kinds.has(*kind)) stats_.blockCuts.cut();
        } else if (pair_.group == 2 && next != Named::Nothing) {
            const std::string_view name = withoutTrailingBlanks(pair_.value);
            if (next == Named::Block) {
                stats_.blockCuts.defining(name);
                definingBlock_.assign(name);
            } else if (!definingBlock_.empty()) {
                stats_.blockCuts.inserts(definingBlock_, name);
            }
            next = Named::Nothing;
        }
        writePair();
        skipPairs(kNameStops);
    }
}

// Copies a BLOCK record up to its first entity, noting whether it is one to bridge.
bool SectionPasses::copyBlockHeader() {
    std::string name;
    Vec2 base;
    do {
        if (pair_.group == 2 && name.empty()) name = withoutTrailingBlanks(pair_.value);
        if (pair_.group == 10 || pair_.group == 20) {
            (pair_.group == 10 ? base.x : base.y) = parseNumber(pair_.value).value_or(0);
        }
        writePair();
        if (!readPair(ErrorKind::NoEntitiesSection)) return false;
    } while (pair_.group != 0);
    definingBlock_ = name;
    if (notesBlockCuts()) stats_.blockCuts.defining(name);
    if (drawsInserts()) observer_->block(name, base);
    if (!blocks_) return true;
    const auto placing = blocks_->find(name);
    if (placing == blocks_->end()) return true;
    if (!placing->second.refusal.empty()) {
        if (stats_.blocksLeft++ == 0) stats_.blockLeft = {name, placing->second.refusal};
        return true;
    }
    enterBlock(name, &placing->second);
    ++stats_.blocksBridged;
    return true;
}

// A block's entities are bridged at the scale it is shown at, and counted as often.
void SectionPasses::enterBlock(std::string name, const BlockPlacing* placing) {
    block_ = std::move(name);
    if (collector_) collector_->enterSpace(block_);
    shown_ = placing ? Shown{placing->scale, placing->placed} : Shown{};
    if (shown_.scale != 1) scaled_ = atScale(inDrawing_, shown_.scale);
    settings_ = shown_.scale != 1 ? &scaled_ : &inDrawing_;
}

}  // namespace talvor
