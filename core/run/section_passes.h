#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "block_inserts.h"
#include "bridge_settings.h"
#include "contour_plan.h"
#include "conversion_error.h"
#include "conversion_stats.h"
#include "curve_shape.h"
#include "entity_record.h"
#include "entity_report.h"
#include "gap_widths.h"
#include "group_pair.h"
#include "handle_tracker.h"
#include "line_bridge.h"
#include "pair_stream.h"
#include "segment_layout.h"

namespace talvor {

class HolePass;

// What a run counts from its contours' plan rather than from its passes.
void takePlanCounts(ConversionStats& stats, const ContourPlan& plan, bool contours);

// The header's handle seed as a writing pass writes it: `text` (the input's,
// `seed` read from it) as it is, or, where it is not above the last new handle
// there is, one above that, laid out in `buffer`.
std::string_view handleSeedText(std::string_view text, std::uint64_t seed, std::optional<std::uint64_t> lastNewHandle,
                                char* buffer);

// The three passes over one input: the head up to the ENTITIES section's name,
// the entity loop that cuts each entity of cut geometry, the tail up to the
// end-of-file marker.
// Without a writer the passes only count, and a tracker sees every pair read.
class SectionPasses {
public:
    SectionPasses(PairReader& in, PairWriter* out, const BridgeSettings& settings, std::string_view fileName);

    // The handle given to the first new segment is lastHandle + 1.
    void setLastHandle(std::uint64_t lastHandle) { nextHandle_ = lastHandle; }
    // When the header's $HANDSEED is not above `lastNewHandle`, it is written as lastNewHandle + 1.
    void setHandleSeed(std::uint64_t lastNewHandle) { seed_ = lastNewHandle; }
    void setTracker(HandleTracker* tracker) { tracker_ = tracker; }
    // The first pass of a run that joins contours: what joining needs of each entity.
    void setCollector(ContourCollector* collector) { collector_ = collector; }
    // The passes after it cut each entity where the contours' plan says.
    void setContourPlan(const ContourPlan* plan) { contourPlan_ = plan; }
    // A pass over part of the ENTITIES section: the number its first bridgeable entity has.
    void setFirstEntity(std::size_t entity) { contourEntity_ = entity; }
    void setHolePass(HolePass* holes) { holes_ = holes; }
    // The writing pass tells each entity's fate to an observer (a report, a preview).
    void setObserver(RunObserver* observer) { observer_ = observer; }
    // With --blocks: the block definitions whose entities are bridged too.
    void setBlocks(const PlacedBlocks* blocks) { blocks_ = blocks && !blocks->empty() ? blocks : nullptr; }

    // All three passes; false with error() set when the input is not a whole drawing.
    bool run();
    // The passes one at a time, for a drawing converted in parts: the head up to
    // the ENTITIES section's name (false for a drawing without one: the single
    // pass copies it); entities up to a section end, which is written
    // too; the tail up to the end-of-file marker. Each hands over all it wrote.
    bool runHead() { return copyHead() && !stats_.noEntitiesSection && finish(true); }
    bool runEntities() { return finish(convertEntities()); }
    bool runTail() { return finish(copyTail()); }

    const std::optional<ConversionError>& error() const { return error_; }
    const ConversionStats& stats() const { return stats_; }
    std::uint64_t lastHandle() const { return nextHandle_; }

    // The header's handle seeds a writing pass met, and where it wrote the last one.
    struct SeedWritten {
        int seeds = 0;             // $HANDSEED values that are handles
        std::uint64_t offset = 0;  // where the last one's value starts in the output
        std::string input;         // its value as the input has it
        std::string written;       // and as it was written
    };
    const SeedWritten& seedWritten() const { return seedWritten_; }

private:
    // The passes, their pairs and their failures.
    bool finish(bool ok);
    bool copyHead();
    bool convertEntities();
    bool copyTail();
    void takeUnits();
    [[gnu::always_inline]] inline bool readPair(ErrorKind endsEarly);
    void writePair();
    void skipPairs(const GroupStops& stops);
    void headPair();
    [[gnu::cold, gnu::noinline]] bool fail(ErrorKind kind, std::string detail = {});
    [[gnu::cold, gnu::noinline]] bool failWriting();
    [[gnu::cold, gnu::noinline]] bool failReading(PairReader::Status status, ErrorKind endsEarly);
    [[gnu::cold, gnu::noinline]] bool failAt(ErrorKind kind, std::uint64_t line, std::string detail = {});
    // Whether a gap stays a gap where coordinates reach `magnitude`; fails the run where it would not.
    bool gapResolves(double magnitude, std::uint64_t line);
    [[gnu::cold, gnu::noinline]] bool failCode();

    // Reading an entity of cut geometry whole into its record.
    bool bridgeLine();
    bool bridgeCurve(CurveKind kind);
    bool drawUnchosen(CurveKind kind);
    bool keepLineGroup(std::uint64_t startLine);
    bool keepGroup(std::uint64_t startLine);
    [[gnu::cold, gnu::noinline]] bool failTooLarge(std::uint64_t startLine);
    void noteLayer();
    // The first number of an entity that is no number, with the entity's kind before it.
    void noteBadNumber(std::string_view entity);
    void copyRecord();

    // Cutting a LINE, and a curve of another kind.
    bool finishLine(std::uint64_t startLine);
    bool finishLineByPieces(std::uint64_t startLine);
    void writeLine(const SegmentPlan& plan);
    void writeLinePieces(const std::vector<Stretch>& pieces);
    void takeLineHandles(std::size_t segments);
    bool finishCurve(std::uint64_t startLine);
    void noteRefused(std::uint64_t startLine, std::string_view why);

    // What is noted of each cut entity, for the contours, the holes and the summary.
    bool layerAdmitted(CurveKind kind);
    bool tracksEntities() const { return collector_ || contourPlan_; }
    std::size_t noteEntity(Vec2 start, Vec2 end, double length, bool closed, CurveDirections directions = {},
                           const std::vector<double>& corners = {}, double chordArea = 0);
    // With contours: the pieces the plan gives the next entity, or nullopt when it stays whole.
    std::optional<std::vector<Stretch>> contourPieces(Vec2 start, Vec2 end, double length, bool closed,
                                                      CurveDirections directions = {},
                                                      const std::vector<double>& corners = {}, double chordArea = 0);
    void noteStraights(const CurveShape* shape);
    void noteBox(const CurveShape* shape);
    // With a hole pass: the entity's edges where its contour is closed; a LINE's, or a curve's.
    bool noteHoleEdges(const CurveShape* shape);
    void noteLongest(double ownLength, std::uint64_t startLine, const CurveShape* shape);

    // Walking the block definitions.
    bool convertBlocks(bool& pending);
    bool copyBlockHeader();
    void enterBlock(std::string name, const BlockPlacing* placing);

    // Telling observers of each entity, and of those copied as they are.
    template <typename PointAt>
    EntityReport::Falling falling(const EntityReport& report, PointAt pointAt);
    template <typename PointAt>
    void tell(EntityFate fate, CurveKind kind, double length, bool closed, const std::vector<Stretch>* pieces,
              PointAt pointAt, std::vector<Vec2> outline = {});
    void tellLine(EntityFate fate, const std::vector<Stretch>* pieces);
    void tellCurve(EntityFate fate, const CurveShape& shape, double length, const std::vector<Stretch>* pieces);
    void tellWithout(EntityFate fate, CurveKind kind, std::vector<Vec2> outline);
    EntityFate contourFate(bool cut) const;
    void startOtherEntity(std::optional<CurveKind> kind);
    void notePoint();
    bool drawsInserts() const;
    // A run that leaves blocks as they are tells which inserted ones cut.
    bool notesBlockCuts() const { return !base_.blocks; }
    // The first part that falls: where it starts and on which layer (a block's named).
    void noteFall(Vec2 at);
    bool noteBlockCuts(bool& pending);
    void noteInsertPair();
    void finishInsert(bool paperSpace);
    void finishOtherEntity();

    PairReader& in_;
    PairWriter* out_;
    const BridgeSettings& base_;
    BridgeSettings inDrawing_;        // the base's in the drawing's units, once its header is read
    const BridgeSettings* settings_;  // those, or in a scaled block its own
    BridgeSettings scaled_;
    std::string_view fileName_;
    HandleTracker* tracker_ = nullptr;
    std::optional<std::uint64_t> seed_;
    SeedWritten seedWritten_;
    enum class Variable { None, HandleSeed, Units };
    Variable variableNext_ = Variable::None;  // the header variable the next pair gives the value of

    GroupPair pair_;
    LineEntity line_;
    SegmentLayout layout_;  // how the LINE being written goes out as each segment
    EntityRecord record_;
    CurveKind recordKind_ = CurveKind::Line;  // of the entity being read into the record
    // A coordinate that is not a number faults only a LINE of model space: paper
    // space is copied as it is.
    std::uint64_t badGroupLine_ = 0;
    std::string badGroupDetail_;
    std::optional<CurveKind> otherKind_;  // the entity being copied, when it is cut geometry
    bool otherInPaperSpace_ = false;
    CurveReader curve_;
    GapPlan curvePlan_;  // where the curve being written is cut; its storage kept from curve to curve
    ContourCollector* collector_ = nullptr;
    const ContourPlan* contourPlan_ = nullptr;
    HolePass* holes_ = nullptr;
    RunObserver* observer_ = nullptr;
    GapWatch gaps_;  // the LINEs one after another, for the gaps of a drawing bridged already
    std::optional<std::uint32_t> lastContour_;  // of the entity noted last, when contours are planned
    const PlacedBlocks* blocks_ = nullptr;
    Shown shown_;  // of the block definition being bridged; model space's otherwise
    bool inHeader_ = false;
    std::optional<Drawing> drawing_;  // of the curve being told, when it can be drawn as itself
    std::optional<Vec2> otherPoint_;  // with a preview of everything: the other entity's point so far
    unsigned otherPointGroups_ = 0;
    std::string otherLayer_;
    std::string block_;  // the block definition being bridged; empty in the ENTITIES section
    std::string definingBlock_;  // the block definition being read, bridged or not
    std::vector<double> leftOutAt_;  // of the entity being told, where it is not joined
    std::optional<InsertReport> inserting_;  // the insert being read, for a view that draws inserts
    std::uint32_t aloneFalls_ = 0;   // closed curves alone told as falling
    std::size_t contourEntity_ = 0;  // the bridgeable entities so far, in the order both passes meet them
    std::uint64_t entityStart_ = 0;  // where the entity being read starts: just past its marker
    std::string layer_;
    bool layerSeen_ = false;
    std::string handle_;  // of the entity being read, when contours are identified
    // The scan pass writes curves' pieces here, only to count their handles as the writing pass will.
    DiscardSink discard_;
    std::optional<PairWriter> counting_;
    std::uint64_t nextHandle_ = 0;
    ConversionStats stats_;
    std::optional<ConversionError> error_;
};

}  // namespace talvor
