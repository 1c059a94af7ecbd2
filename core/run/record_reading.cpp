#include "section_passes.h"

#include "pair_reading.h"

// Reading an entity of cut geometry whole into its record, its layer and
// handle noted on the way, before it is cut or copied as it was.
namespace talvor {

void SectionPasses::noteLayer() {
    if (pair_.group == 8 && !layerSeen_ && (collector_ || observer_ || settings_->layers.active())) {
        layer_.assign(pair_.value);
        layerSeen_ = true;
    }
    if (pair_.group == 5 && handle_.empty() && collector_ && collector_->identifies()) handle_.assign(pair_.value);
}

bool SectionPasses::keepGroup(std::uint64_t startLine) {
    noteLayer();
    if (record_.add(pair_)) [[likely]]
        return true;
    return failTooLarge(startLine);
}

bool SectionPasses::failTooLarge(std::uint64_t startLine) {
    return failAt(ErrorKind::EntityTooLarge, startLine,
                  "the " + std::string(kCurveKindNames[static_cast<std::size_t>(recordKind_)]) + " is longer than " +
                      std::to_string(EntityRecord::kMaxBytes) + " bytes");
}

bool SectionPasses::keepLineGroup(std::uint64_t startLine) {
    if (!keepGroup(startLine)) return false;
    if (!takeLineGroup(line_, pair_)) noteBadNumber("");
    return true;
}

void SectionPasses::noteBadNumber(std::string_view entity) {
    if (badGroupLine_ != 0) return;
    badGroupLine_ = in_.linesRead();
    badGroupDetail_ = std::string(entity) + "group \"" + std::string(pair_.code) + "\" has \"" +
                      std::string(pair_.value) + "\"";
}

void SectionPasses::copyRecord() {
    if (!out_) return;
    in_.flushCopies();
    out_->raw(record_.bytes().data(), record_.bytes().size());
}

// Reads the whole LINE into its record: only its end says whether it is cut geometry.
bool SectionPasses::bridgeLine() {
    const std::uint64_t startLine = in_.linesRead() - 1;
    entityStart_ = in_.offset();
    recordKind_ = CurveKind::Line;
    line_.reset();
    record_.clear();
    if (!out_) record_.setKeeps(EntityRecord::Keeps::Sizes);
    badGroupLine_ = 0;
    layerSeen_ = false;
    handle_.clear();
    if (!keepLineGroup(startLine)) return false;
    for (;;) {
        if (!readPair(ErrorKind::NoEntitiesEnd)) return false;
        if (pair_.group == 0) break;
        if (!keepLineGroup(startLine)) return false;
    }
    return finishLine(startLine);
}

// Reads the whole entity (a POLYLINE with its vertices) into its record, then
// writes it as pieces or, when it gets no bridge, as it was.
bool SectionPasses::bridgeCurve(CurveKind kind) {
    gaps_.other();
    const std::uint64_t startLine = in_.linesRead() - 1;
    entityStart_ = in_.offset();
    recordKind_ = kind;
    record_.clear();
    // Counting a curve's new handles asks only whether it has one; a POLYLINE's
    // are counted by writing it, to nowhere.
    if (!out_) record_.setKeeps(kind == CurveKind::Polyline ? EntityRecord::Keeps::Texts : EntityRecord::Keeps::Groups);
    curve_.start(kind);
    badGroupLine_ = 0;
    layerSeen_ = false;
    handle_.clear();
    if (!keepGroup(startLine)) return false;
    for (;;) {
        if (!readPair(ErrorKind::NoEntitiesEnd)) return false;
        if (curve_.endsEntity(pair_)) break;
        if (!keepGroup(startLine)) return false;
        if (!curve_.take(pair_)) noteBadNumber(std::string(kCurveKindNames[static_cast<std::size_t>(kind)]) + ": ");
    }
    return finishCurve(startLine);
}

// Cut geometry of a kind not chosen, read whole only to be drawn: copied as it
// was, and counted as the pair-by-pair copy counts it.
bool SectionPasses::drawUnchosen(CurveKind kind) {
    gaps_.other();
    const std::uint64_t startLine = in_.linesRead() - 1;
    recordKind_ = kind;
    record_.clear();
    line_.reset();
    curve_.start(kind);
    badGroupLine_ = 0;
    layerSeen_ = false;
    handle_.clear();
    const auto take = [&] {
        if (kind == CurveKind::Line) return keepLineGroup(startLine);
        if (!keepGroup(startLine)) return false;
        if (!curve_.take(pair_)) noteBadNumber("");
        return true;
    };
    // The entity's marker is kept, not read as geometry: a POLYLINE's would
    // start a vertex, which its header's point and flags would then fill.
    if (!(kind == CurveKind::Line ? keepLineGroup(startLine) : keepGroup(startLine))) return false;
    for (;;) {
        if (!readPair(ErrorKind::NoEntitiesEnd)) return false;
        if (kind == CurveKind::Line ? pair_.group == 0 : curve_.endsEntity(pair_)) break;
        if (!take()) return false;
    }
    copyRecord();
    // A block's entities are counted where the run bridges them, never here.
    const bool inBlock = !definingBlock_.empty();
    if (!inBlock) {
        for (std::size_t i = 0; i < record_.size(); ++i) stats_.entitiesCopied += record_[i].group == 0 ? 1 : 0;
    }
    const bool paperSpace = kind == CurveKind::Line ? line_.paperSpace : curve_.paperSpace();
    if (paperSpace) return true;
    if (!inBlock) ++stats_.leftAlone[static_cast<std::size_t>(kind)];
    std::vector<Vec2> outline;
    if (badGroupLine_ == 0 && kind == CurveKind::Line) {
        outline = {{line_.x1, line_.y1}, {line_.x2, line_.y2}};
    } else if (badGroupLine_ == 0) {
        if (const auto shape = curve_.shape()) outline = curveOutline(*shape);
    }
    // What is no curve (a 3-D polyline, a mesh) is no cut geometry to show.
    const EntityFate fate = inBlock && settings_->kinds.has(kind) ? EntityFate::BlockNotBridged : EntityFate::NotChosen;
    if (!outline.empty()) tellWithout(fate, kind, std::move(outline));
    return true;
}

}  // namespace talvor
