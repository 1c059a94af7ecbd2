#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bridge_gaps.h"
#include "bridge_settings.h"
#include "entity_report.h"
#include "face_graph.h"
#include "hole_finder.h"
#include "part_falls.h"
#include "shared_cuts.h"
#include "vec.h"

namespace talvor {

// What joining needs of one bridgeable entity, in the order the entities come:
// its ends in the world's XY plane, its length and its layer. No texts.
struct ContourMember {
    Vec2 start, end;
    double length = 0;
    std::uint32_t layer = 0;
    bool closed = false;  // a circle, a closed polyline: a contour by itself
    CurveKind kind = CurveKind::Line;
};

// The directions an entity leaves its start and reaches its end in (radians):
// where two entities meet at an angle, their contour has a corner. With the area
// between it and its chord (see curveChordArea), what tells which way a ring of
// contours turns where several meet at a point.
struct MemberDirections {
    float start = 0, end = 0;
    double chordArea = 0;  // exact: a part's area decides its size class
};

// A corner inside an entity (a polyline's vertex), as a length along it.
struct MemberCorner {
    std::uint32_t entity;
    double at;
};

// In blocks, not one array: an array that doubles would need up to three times
// the room while it moves.
using Members = std::deque<ContourMember>;

// How the entities of one layer are shown on the sheet: a block's, at the scale
// and as often as model space inserts it; model space's once, as they are.
struct Shown {
    double scale = 1;
    std::uint64_t placed = 1;
};

// Entities collected by the first pass, and the layer names they use, once each.
class ContourCollector {
public:
    // `layer` names a layer of model space or of one block, shown as `shown` says.
    void add(Vec2 start, Vec2 end, double length, bool closed, std::string_view layer, Shown shown = {},
             CurveKind kind = CurveKind::Line);
    // Whether each entity's handle is kept, to tell contours as a plan names them.
    void identify() { identifies_ = true; }
    // Where each entity's record starts in the file (just past its marker), kept
    // for a drawing converted in parts: each part learns the number of its first.
    void keepStarts() { keepsStarts_ = true; }
    void addStart(std::uint64_t offset) {
        if (keepsStarts_) starts_.push_back(offset);
    }
    std::vector<std::uint64_t> takeStarts() { return std::move(starts_); }
    // What another collector took of the entities after these, in model space,
    // its starts `offset` bytes into the file.
    void append(const ContourCollector& part, std::uint64_t offset);
    bool identifies() const { return identifies_; }
    void addHandle(std::string_view handle) { handles_.back().assign(handle); }
    const std::deque<std::string>& handles() const { return handles_; }
    // The layers' names by number (a block's qualified by it).
    std::vector<std::string> layerNames() const;
    // The directions of the entity added last; given for every entity or none.
    void addDirections(MemberDirections directions) { directions_.push_back(directions); }
    // Corners inside the entity added last, in order along it.
    void addCorners(const std::vector<double>& at);
    // A straight stretch of the entity added last, from a to b, `offset` along it.
    void addStraight(Vec2 a, Vec2 b, double offset) {
        shared_.add(a, b, static_cast<std::uint32_t>(members_.size() - 1), offset, space_);
    }
    // The box round the entity added last (kept by a run that sizes parts).
    void addBox(Vec2 low, Vec2 high) { boxes_.push_back({low, high}); }
    struct Box {
        Vec2 low, high;
    };
    const std::deque<Box>& boxes() const { return boxes_; }
    // The entities added next lie in this block's coordinates (model space's: none).
    void enterSpace(std::string_view block);
    const SharedCuts& sharedCuts() const { return shared_; }
    const Members& members() const { return members_; }
    const std::vector<MemberCorner>& corners() const { return corners_; }
    const std::deque<MemberDirections>& directions() const { return directions_; }
    const std::vector<Shown>& shown() const { return shown_; }  // by layer
    std::size_t bytes() const;
    // The size of the drawing's cut geometry: the span of all ends.
    double extent() const;

private:
    Members members_;
    std::vector<MemberCorner> corners_;
    std::deque<MemberDirections> directions_;
    std::unordered_map<std::string, std::uint32_t> layers_;
    std::vector<Shown> shown_;
    SharedCuts shared_;
    bool identifies_ = false;
    std::deque<std::string> handles_;  // by entity, when identifying
    std::deque<Box> boxes_;            // by entity, when sizing parts or finding holes
    bool keepsStarts_ = false;
    std::vector<std::uint64_t> starts_;  // by entity, when kept
    std::unordered_map<std::string, std::uint32_t> spaces_;
    std::uint32_t space_ = 0;
};

class StraightPolylines;  // the polylines straight all along, by their segments

// A contour named by what a person sees in the drawing: "the LINE contour on layer
// CUT at (0, 5), 40 long (handles 2A, 2B)".
std::string nameOf(const ContourIdentity& id);

// Where the pieces of each entity lie once entities that meet end to end on one
// layer are joined into contours and the bridge rule is applied to each
// contour's whole length: a gap may cut any entity, or span a joint. Kept are
// each entity's place in its contour and each contour's length; the gaps are
// planned again when an entity asks, so long drawings stay small.
class ContourPlan {
public:
    // `threads`: how many the searches for ends that meet and for stretches cut twice may work on.
    ContourPlan(const ContourCollector& collector, const BridgeSettings& settings, double tolerance, unsigned threads = 1);

    // The pieces of entity i, `length` long, in its own length; nullopt when it
    // stays whole. An empty list: the entity lies wholly in a gap.
    std::optional<std::vector<Stretch>> piecesOf(std::size_t entity, double length) const;
    // The bridges of its contour whose middles lie on entity i, as lengths along it.
    std::vector<double> bridgesIn(std::size_t entity, double length) const;
    // The same of the bridges the rule wanted there and a rule left out.
    std::vector<double> leftOutIn(std::size_t entity, double length) const;
    // Whether a contour holds a bridge (a hole's never does).
    bool holds(std::uint32_t contour) const {
        return !skipsHole(contour) && gapsOf(contour).bridges > 0;
    }
    std::size_t contours() const { return lengths_.size(); }
    // Counted on the sheet: a block's as often as it is placed.
    std::uint64_t bridges() const { return bridges_; }
    std::uint64_t leftOut() const { return leftOut_; }
    std::uint64_t leftOutShared() const { return leftOutShared_; }
    // The closed contours that keep no gap, holes skipped aside; whether one does.
    const PartFalls& falls() const { return falls_; }
    bool falls(std::uint32_t contour) const { return contour < fallOf_.size() && fallOf_[contour] != kNoFall; }
    // The part a falling contour bounds, numbered by the plan, and why it falls.
    std::uint32_t fallOf(std::uint32_t contour) const { return fallOf_[contour]; }
    FallReason fallReason(std::uint32_t fall) const { return fallReasons_[fall]; }
    // Contours at least threshold 1 long, and how many of them hold a bridge.
    std::size_t longContours() const { return longContours_; }
    std::size_t bytes() const;

    // Finding holes: the contour an entity belongs to, whether it is closed, its
    // layer, a point on each closed contour; then which contours are holes.
    std::uint32_t contourOf(std::size_t entity) const { return placements_[entity].contour; }
    // For a drawing converted in parts: the entities whose records start before
    // `offset` of the file (those of a part before the one starting there).
    void setStarts(std::vector<std::uint64_t> starts) { starts_ = std::move(starts); }
    std::size_t entitiesBefore(std::uint64_t offset) const {
        return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), offset) - starts_.begin());
    }
    double offsetOf(std::size_t entity) const { return placements_[entity].offset; }
    bool reversedIn(std::size_t entity) const { return placements_[entity].reversed; }
    bool closedContour(std::uint32_t contour) const { return closed_[contour]; }
    std::uint32_t layerOf(std::uint32_t contour) const { return layers_[contour]; }
    std::vector<HoleFinder::Probe> takeProbes() { return std::move(probes_); }
    // Marks the closed contours the hole finder need not be fed: those whose box
    // holds no probe but their own, most of a sheet's parts.
    void markQuiet(const HoleFinder& finder, unsigned threads = 1);
    bool feedsHoles(std::uint32_t contour) const {
        return closed_[contour] && (contour >= quiet_.size() || !quiet_[contour]);
    }
    // Where a closed contour's entities meet only within the tolerance: the step
    // from one's end to the next one's start, which closes its ring for the hole finder.
    struct Seam {
        Vec2 from, to;
        std::uint32_t contour;
    };
    std::vector<Seam> takeSeams() { return std::move(seams_); }
    void markHoles(const std::vector<std::uint32_t>& holes);
    bool isHole(std::size_t entity) const { return !holes_.empty() && holes_[placements_[entity].contour]; }
    // A hole left without bridges to fall free: skipped by the length rule; the
    // size rule gives holes their own classes.
    bool skipsHole(std::uint32_t contour) const {
        return !holes_.empty() && holes_[contour] && !settings_.front().bySize();
    }
    // Under the size rule: a closed contour's box and area, and the class it fits.
    struct PartSize {
        Vec2 low{}, high{};
        double area = 0;
    };
    const PartSize& partSize(std::uint32_t contour) const { return parts_[contour]; }
    const SizeClass* classOfPart(std::uint32_t contour) const;
    // The part a closed contour bounds as the report tells it.
    EntityReport::Part partReport(std::uint32_t contour) const;
    // Open contours that bound no part, left whole by the size rule; bridges the
    // quarter of their contour's length left out.
    std::uint64_t openUnbridged() const { return openUnbridged_; }
    std::uint64_t overQuarter() const { return overQuarter_; }
    // Parts whose size class gives them no bridge (or that fit none): free as meant.
    std::uint64_t partsUnbridged() const { return partsUnbridged_; }
    // Parts (no holes) by the class they fit: none, then classes 1 to 5; on the sheet.
    const std::array<std::uint64_t, 6>& partsByClass() const { return partsByClass_; }
    std::size_t holes() const { return holeCount_; }

    // Hand edits: whether a contour's bridges are its list, the edits that found
    // no contour of the drawing (named), and the first that does not fit its
    // contour (a bridge past its length), which fails the run.
    bool isLocked(std::uint32_t contour) const { return contour < locked_.size() && locked_[contour].has_value(); }
    const std::vector<ContourIdentity>& unmatchedEdits() const { return unmatched_; }
    const std::string& editFault() const { return editFault_; }
    std::uint64_t editFaultLine() const { return editFaultLine_; }
    // Hand bridges that overlap others and are cut as one gap with them, and
    // contours whose hand bridges would leave nothing of them (left whole).
    std::uint64_t mergedHandBridges() const { return mergedHand_; }
    const std::vector<std::string>& allGapContours() const { return allGap_; }
    // Every contour that holds a bridge, as a hand edit that keeps the rule's
    // bridges; given only where the collector identified its entities.
    const std::vector<LockedContour>& byRule() const { return byRule_; }
    void tellByRule(const ContourCollector& collector);

private:
    struct Joined {
        std::uint32_t entity;
        bool reversed;
    };
    // Where a joined entity enters and leaves its contour, and the ways it leaves
    // and arrives (one that runs backwards turns round).
    static Vec2 entryOf(const Members& members, const Joined& j) {
        return j.reversed ? members[j.entity].end : members[j.entity].start;
    }
    static Vec2 exitOf(const Members& members, const Joined& j) {
        return j.reversed ? members[j.entity].start : members[j.entity].end;
    }
    static constexpr double kHalfTurn = 3.14159265358979323846;
    static double leavingOf(const std::deque<MemberDirections>& directions, const Joined& j) {
        return j.reversed ? directions[j.entity].end + kHalfTurn : directions[j.entity].start;
    }
    static double arrivingOf(const std::deque<MemberDirections>& directions, const Joined& j) {
        return j.reversed ? directions[j.entity].start + kHalfTurn : directions[j.entity].end;
    }
    // An entity's contour, where along it the entity starts, and which way it runs.
    struct Placement {
        double offset = 0;
        std::uint32_t contour = 0;
        bool reversed = false;
        bool closedAlone = false;  // a circle, a closed polyline: its pieces may run over its start
    };
    void add(const ContourCollector& collector, const std::vector<Joined>& contour, bool closed);
    void addSeams(const Members& members, const std::vector<Joined>& contour, std::uint32_t id);
    // Where another contour follows one: along it, the other, which way, and
    // where the other is at its start (were it a copy).
    struct Met {
        double from, to;
        std::uint32_t contour, other;
        bool oneWay;
        double shift;
    };
    // A contour that another, earlier one follows all the way.
    struct Copy {
        std::uint32_t of = ~std::uint32_t{0};
        bool oneWay = true;
        double shift = 0;
    };
    void addShared(const ContourCollector& collector, double tolerance, unsigned threads);
    std::vector<std::vector<std::uint32_t>> entitiesByContour() const;
    ContourIdentity identityOf(std::uint32_t contour, const std::vector<std::uint32_t>& entities,
                               const ContourCollector& collector, const std::vector<std::string>& layers) const;
    void applyEdits(const HandEdits& edits, const ContourCollector& collector, double tolerance);

    void addEdge(const ContourCollector& collector, const std::vector<Joined>& contour, std::uint32_t id);
    Vec2 probeOf(const ContourCollector& collector, const std::vector<Joined>& contour, double length) const;
    static double areaOf(const ContourCollector& collector, const std::vector<Joined>& contour);
    void addStraights(const ContourCollector& collector);
    GapPlan sizeGaps(std::uint32_t contour) const;
    std::vector<double> spreadCentres(std::uint32_t contour, int count, double width) const;
    // A straight stretch a bridge may go on: its middle along the contour or ring,
    // its length, and its direction from the part's centre.
    struct Candidate {
        double at, length, angle;
    };
    static std::vector<double> spreadAmong(const std::vector<Candidate>& candidates, int count, double length);
    // A straight stretch as a candidate for a bridge `width` wide: none where it has
    // no room outside the corner clearance or overlaps a stretch to avoid.
    static std::optional<Candidate> candidateOn(Stretch along, Vec2 middle, Vec2 centre, std::span<const Stretch> avoid,
                                                double width, double clearance);
    // A class's bridges round a closed path of `length`: their settings (the
    // class's width), a gap's width, and how many fit without their gaps taking
    // more than a quarter of it.
    struct ClassBridges {
        BridgeSettings settings;
        double width = 0;
        int count = 0;
    };
    static ClassBridges classBridges(const SizeClass& c, const BridgeSettings& base, double length);
    // What one face's ring was given: its bridges and those left out.
    struct RingPlan {
        int bridges = 0, leftOut = 0, leftOutShared = 0;
        bool byHand = false;  // an edge of it is edited by hand
        bool free = false;    // by size: its class gives it no bridge, or it fits none
    };
    void planFaces(const ContourCollector& collector, double tolerance);
    void addJunctions(const ContourCollector& collector, double tolerance);
    std::vector<std::uint32_t> addTees(const ContourCollector& collector, const StraightPolylines& polylines,
                                       double tolerance, std::unordered_map<std::uint32_t, std::vector<double>>& cuts);
    void addCrossings(const ContourCollector& collector, const StraightPolylines& polylines, double tolerance,
                      std::unordered_map<std::uint32_t, std::vector<double>>& cuts);
    void splitEdges(const ContourCollector& collector, const StraightPolylines& polylines,
                    std::vector<std::uint32_t> contours, const std::vector<std::vector<double>>& cuts);
    bool hasGapWithin(std::uint32_t edge) const;
    struct RingWalk {
        std::vector<double> offsets, corners;
        std::vector<Stretch> avoid;
        double total = 0;
        bool byHand = false;
    };
    RingWalk walkRing(const FaceGraph& graph, const FaceGraph::Ring& ring) const;
    RingPlan planRing(const FaceGraph& graph, const FaceGraph::Ring& ring);
    void cutRingGaps(const std::vector<Stretch>& gaps, std::span<const RingStep> steps, const RingWalk& walk);
    static void keepOffJoints(Stretch& gap, const std::vector<double>& offsets, double total);
    void spreadGap(Stretch gap, std::span<const RingStep> steps, const std::vector<double>& offsets);
    void countFaceFalls(const FaceGraph& graph, const std::vector<RingPlan>& plans, DisjointSets& sets);
    static GapPlan withAddedGaps(GapPlan own, const std::vector<Stretch>& gaps, double length, bool closed);
    void holdThroughShared();
    void addGap(std::uint32_t contour, Stretch gap);
    void findCopies(const std::vector<Met>& met, double tolerance);
    GapPlan copiedGaps(std::uint32_t contour) const;
    std::span<const Stretch> sharedOf(std::uint32_t contour) const;
    // A contour's corners, as lengths along it; none without a corner clearance.
    std::span<const double> cornersAlong(std::uint32_t contour) const;
    void countGaps(std::uint32_t contour, std::int64_t sign);
    std::vector<double> cornersOf(const ContourCollector& collector, const std::vector<Joined>& contour, bool closed) const;
    struct Box {
        Vec2 low{}, high{};
    };
    static Box boxOf(const ContourCollector& collector, const std::vector<Joined>& contour);
    // A ring's box, and the straight stretches along it with their middles.
    struct RingStraight {
        Stretch along;  // on the ring
        Vec2 middle;
    };
    struct RingShape {
        Box box;
        std::vector<RingStraight> straights;
    };
    RingShape shapeOfRing(std::span<const RingStep> steps, const RingWalk& walk) const;
    RingPlan sizeRing(const FaceGraph& graph, const FaceGraph::Ring& ring);
    GapPlan gapsOf(std::uint32_t contour) const;
    GapPlan ownGapsOf(std::uint32_t contour) const;
    const BridgeSettings& settingsOf(std::uint32_t contour) const { return settings_[settingsAt_[layers_[contour]]]; }
    std::uint64_t placed(std::uint32_t contour) const { return placed_[layers_[contour]]; }

    // The settings at each scale a layer is shown at, the first the drawing's own;
    // by layer, which of them it takes and how often it is placed.
    std::vector<BridgeSettings> settings_;
    std::vector<std::uint32_t> settingsAt_;
    std::vector<std::uint64_t> placed_;
    std::vector<Placement> placements_;
    std::vector<double> lengths_;  // per contour
    std::vector<bool> closed_;
    std::vector<std::uint32_t> layers_;  // per contour
    std::vector<HoleFinder::Probe> probes_;
    std::vector<std::uint64_t> starts_;  // by entity, past its marker, where a drawing is converted in parts
    std::vector<Box> probeBoxes_;  // in the probes' order, where no part sizes keep the boxes
    std::vector<std::uint8_t> quiet_;  // per contour, once probes are placed (bytes: marked on several threads)
    std::vector<Seam> seams_;  // only where ends differ, so most drawings keep none
    std::vector<bool> holes_;  // per contour, once holes are found
    std::size_t holeCount_ = 0;
    // With a corner clearance: each contour's corners, from cornerStart_[contour].
    std::vector<double> corners_;
    std::vector<std::uint32_t> cornerStart_;
    std::size_t longContours_ = 0;
    std::uint64_t bridges_ = 0;
    std::uint64_t leftOut_ = 0;
    std::uint64_t leftOutShared_ = 0;
    PartFalls falls_;
    static constexpr std::uint32_t kNoFall = ~std::uint32_t{0};
    std::vector<std::uint32_t> fallOf_;   // by contour: the falling part it bounds, or kNoFall
    std::vector<FallReason> fallReasons_;  // by falling part
    void markFall(std::span<const std::uint32_t> contours, FallReason reason, std::uint64_t placedCount);
    // Where another cut follows a contour: from spanStart_[contour], in order along it.
    std::vector<Stretch> spans_;
    std::vector<std::uint32_t> spanStart_;
    std::vector<Copy> copyOf_;  // by contour, where any is a copy
    // A contour's bridges as edited: their centres, and the pieces a run's plan cut it into.
    struct Locked {
        std::vector<double> centres;
        std::vector<Stretch> pieces;
    };
    std::vector<std::optional<Locked>> locked_;  // by contour, where any is edited
    std::vector<ContourIdentity> unmatched_;
    std::string editFault_;
    std::uint64_t editFaultLine_ = 0;
    std::uint64_t mergedHand_ = 0;
    std::vector<std::string> allGap_;
    std::vector<LockedContour> byRule_;
    // While joining: per end, whether another meets it; the contours that meet
    // others at both ends, as edges of the graph of faces.
    std::vector<bool> meets_;
    std::vector<GraphEdge> graphEdges_;
    std::vector<std::uint32_t> edgeContour_;  // by edge
    std::vector<double> edgeFrom_;             // by edge: where along its contour it starts
    // Ends of open contours that meet no other end: where one lies on the side of
    // a LINE, that LINE's contour is split there.
    struct LooseEnd {
        Vec2 point;
        std::uint32_t entity, contour;
        bool atFinish;
    };
    std::vector<LooseEnd> looseEnds_;
    std::vector<std::uint32_t> touched_;  // while planning a ring: the edges it gave gaps
    std::vector<bool> inFaces_;           // by contour, where a graph was built: whether its faces are checked
    // Gaps added to contours beyond their own bridges, in order, by contour: by the
    // faces of their rings, or where a contour with no stretch of its own cut once
    // shares its gap with the contours beside it.
    std::unordered_map<std::uint32_t, std::vector<Stretch>> addedGaps_;
    std::vector<Met> shared_;  // while planning: where other contours follow each, by contour and place
    // Under the size rule: each contour's box and area, and its straight
    // stretches, from straightStart_[contour], in order along it.
    std::vector<PartSize> parts_;
    struct Straight {
        Stretch along;
        Vec2 a, b;  // its points at along.from and along.to
        Vec2 middle() const { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
        // The point s along the contour, on it: its ends exactly.
        Vec2 at(double s) const {
            if (!(s > along.from)) return a;
            if (!(s < along.to)) return b;
            const double t = (s - along.from) / (along.to - along.from);
            return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    };
    std::vector<Straight> straights_;
    std::vector<std::uint32_t> straightStart_;
    std::uint64_t openUnbridged_ = 0;
    std::uint64_t overQuarter_ = 0;
    std::uint64_t partsUnbridged_ = 0;
    std::array<std::uint64_t, 6> partsByClass_{};
};

}  // namespace talvor
