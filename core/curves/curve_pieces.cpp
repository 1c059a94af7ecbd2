#include "curve_pieces.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "number_text.h"
#include "record_copy.h"

namespace talvor {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPerRadian = 180 / 3.14159265358979323846;

// One entity of a piece: the handle it is written with, or none.
struct EntityHandle {
    bool first = false;  // keeps the source's own handle and owned groups
    std::uint64_t fresh = 0;
};

bool hasGroup(const EntityRecord& record, std::size_t begin, std::size_t end, int group) {
    for (std::size_t i = begin; i < end; ++i) {
        if (record.group(i) == group) return true;
    }
    return false;
}

EntityHandle takeHandle(const EntityRecord& record, std::size_t begin, std::size_t end, bool first,
                        std::uint64_t& lastHandle) {
    if (first || !hasGroup(record, begin, end, 5)) return {first, 0};
    return {false, ++lastHandle};
}

// What a piece's vertices and end name as their owner: the source's handle, or the piece's new one.
struct Owner {
    std::string source;
    std::uint64_t fresh = 0;
    bool none() const { return fresh == 0 && source.empty(); }
};

// The text of the last value it was given: a value the same as the one before
// it (a clamped spline's end knots, equal weights, a rounded outline's corner
// bulges) takes its text again rather than being formatted anew.
class LastNumber {
public:
    std::string_view text(double value) {
        if (size_ == 0 || std::bit_cast<std::uint64_t>(value) != std::bit_cast<std::uint64_t>(value_)) {
            size_ = formatNumber(value, text_);
            value_ = value;
        }
        return {text_, size_};
    }

private:
    double value_ = 0;
    std::size_t size_ = 0;
    char text_[kNumberTextSize];
};

void writeNumberPairs(PairWriter& out, int group, const std::vector<double>& values) {
    LastNumber last;
    for (double value : values) out.pair(group, last.text(value));
}

void writeOwner(RecordCopy& copy, const Owner& owner) {
    if (owner.fresh != 0) copy.out().handlePair(330, owner.fresh);
    else copy.out().pair(330, owner.source);
}

// Pairs [begin, end) of a record, by their indices.
struct PairRange {
    std::size_t begin, end;
    std::size_t size() const { return end - begin; }
    std::size_t operator[](std::size_t k) const { return begin + k; }
    std::size_t last() const { return end; }
};

// Some of a record's pairs, by their indices in order: those a curve's pieces
// are written from, without the many vertex or knot pairs each piece writes
// anew, found once for all of them.
struct PairList {
    std::span<const std::size_t> indices;
    std::size_t end;  // of the record
    std::size_t size() const { return indices.size(); }
    std::size_t operator[](std::size_t k) const { return indices[k]; }
    std::size_t last() const { return end; }
};

// The record's pairs but those `dropped(i, group)` leaves out of every piece, in
// storage the thread keeps from curve to curve: valid until its next call.
template <typename Dropped>
PairList pairsKept(const EntityRecord& record, Dropped dropped) {
    thread_local std::vector<std::size_t> indices;
    indices.clear();
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (!dropped(i, record.group(i))) indices.push_back(i);
    }
    return {indices, record.size()};
}

// Copies the record's pairs `pairs` with the handle of `entity`; `replace(i, pair)`
// writes a group itself and returns true, or returns false to have it copied.
template <typename Pairs, typename Replace>
void copyRecord(RecordCopy& copy, const EntityRecord& record, const Pairs& pairs, const EntityHandle& entity,
                Replace replace) {
    bool handleWritten = false;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const std::size_t i = pairs[k];
        const GroupPair pair = record[i];
        if (!entity.first && isOwnedGroupStart(pair)) {
            const std::size_t groupEnd = ownedGroupEnd(record, i, pairs.last());
            while (k + 1 < pairs.size() && pairs[k + 1] <= groupEnd) ++k;
            continue;
        }
        if (pair.group == 5 && !entity.first) {
            if (!handleWritten) copy.out().handlePair(5, entity.fresh);
            handleWritten = true;
            continue;
        }
        if (!replace(i, pair)) copy.pair(i);
    }
}

template <typename Replace>
void copyRecord(RecordCopy& copy, const EntityRecord& record, std::size_t begin, std::size_t end,
                const EntityHandle& entity, Replace replace) {
    copyRecord(copy, record, PairRange{begin, end}, entity, replace);
}

double degrees(double radians) {
    double d = radians * kPerRadian;
    // Within a turn, or one more, as a piece's ends nearly always are: what fmod
    // gives, and exactly (a difference of numbers within a factor of two of each
    // other is exact), without its library call.
    if (d >= 360 && d < 720) d -= 360;
    else if (!(d >= 0 && d < 360)) d = std::fmod(d, 360.0);
    if (d < 0) d += 360;
    return d;
}

void writeArcPieces(RecordCopy& copy, const EntityRecord& record, const ArcShape& arc, const GapPlan& plan,
                    std::uint64_t& lastHandle) {
    const bool subclasses = hasGroup(record, 0, record.size(), 100);
    for (std::size_t k = 0; k < plan.pieces.size(); ++k) {
        if (copy.out().failed()) break;  // the run has failed: no use writing on
        const Stretch& piece = plan.pieces[k];
        const double from = degrees(arc.start + piece.from / arc.radius);
        const double to = degrees(arc.start + piece.to / arc.radius);
        const EntityHandle handle = takeHandle(record, 0, record.size(), k == 0, lastHandle);
        bool anglesWritten = false;
        // A circle's pieces are arcs: the angles go where an ARC has them, after the circle's groups.
        const auto angles = [&] {
            if (arc.circle && subclasses) copy.out().pair(100, "AcDbArc");
            writeComputedPair(copy.out(), 50, from);
            writeComputedPair(copy.out(), 51, to);
            anglesWritten = true;
        };
        copyRecord(copy, record, 0, record.size(), handle, [&](std::size_t, const GroupPair& pair) {
            if (pair.group == 0 && arc.circle) {
                copy.out().pair(0, "ARC");
                return true;
            }
            if (pair.group >= 1000 && arc.circle && !anglesWritten) angles();
            if (arc.circle || (pair.group != 50 && pair.group != 51)) return false;
            writeComputedPair(copy.out(), pair.group, pair.group == 50 ? from : to);
            return true;
        });
        if (arc.circle && !anglesWritten) angles();
    }
}

void writeEllipsePieces(RecordCopy& copy, const EntityRecord& record, const EllipseArc& arc, const GapPlan& plan,
                        std::uint64_t& lastHandle) {
    for (std::size_t k = 0; k < plan.pieces.size(); ++k) {
        if (copy.out().failed()) break;  // the run has failed: no use writing on
        const double from = std::fmod(arc.parameterAt(plan.pieces[k].from), kTwoPi);
        const double to = std::fmod(arc.parameterAt(plan.pieces[k].to), kTwoPi);
        const EntityHandle handle = takeHandle(record, 0, record.size(), k == 0, lastHandle);
        copyRecord(copy, record, 0, record.size(), handle, [&](std::size_t, const GroupPair& pair) {
            if (pair.group != 41 && pair.group != 42) return false;
            writeNumberPair(copy.out(), pair.group, pair.group == 41 ? from : to);
            return true;
        });
    }
}

int integerOf(std::string_view text) {
    int value = 0;
    return parseSmallInteger(text, value) ? value : 0;
}

void writeOpenFlags(RecordCopy& copy, const GroupPair& pair, int clear) {
    copy.out().integerPair(70, integerOf(pair.value) & ~clear);
}

// Where each vertex of an outline has its point in the record, for its pair to
// go out as it came in: the index of its 10, which its only 20 follows, where
// both texts are the ones their values are written as; kCut for one written anew.
// Into `points`, whose storage a run keeps from curve to curve.
void sourcePoints(const EntityRecord& record, const std::vector<PathVertex>& vertices,
                  std::vector<std::size_t>& points) {
    points.clear();
    points.reserve(vertices.size());
    std::size_t ten = 0;  // where the last vertex's 10 is
    for (std::size_t i = 0; i < record.size(); ++i) {
        const int group = record.group(i);
        // A second Y, or one apart from its X: the vertex's value is not that pair's.
        if (group == 20 && !points.empty() && i != ten + 1) points.back() = PathVertex::kCut;
        if (group != 10) continue;
        ten = i;
        const bool asWritten = points.size() < vertices.size() && vertices[points.size()].pointTextsShortest &&
                               i + 1 < record.size() && record.group(i + 1) == 20;
        points.push_back(asWritten ? i : PathVertex::kCut);
    }
    // Vertices the reader counted otherwise are all written anew.
    if (points.size() != vertices.size()) points.assign(vertices.size(), PathVertex::kCut);
}

void writeLwPolylinePieces(RecordCopy& copy, const EntityRecord& record, const BulgePath& path, const GapPlan& plan,
                           std::uint64_t& lastHandle) {
    const bool widths = hasGroup(record, 0, record.size(), 40) || hasGroup(record, 0, record.size(), 41);
    thread_local std::vector<std::size_t> points;  // each thread's, kept from curve to curve
    sourcePoints(record, path.vertices(), points);
    // Every piece writes its own vertices where the first one was.
    bool vertex = false;
    const PairList pairs = pairsKept(record, [&](std::size_t, int group) {
        switch (group) {
            case 10: return std::exchange(vertex, true);
            case 20: case 40: case 41: case 42: case 91: return true;
            default: return false;
        }
    });
    thread_local std::vector<PathVertex> vertices;  // a piece's, kept from curve to curve
    for (std::size_t k = 0; k < plan.pieces.size(); ++k) {
        if (copy.out().failed()) break;  // the run has failed: no use writing on
        path.piece(plan.pieces[k], vertices);
        const EntityHandle handle = takeHandle(record, 0, record.size(), k == 0, lastHandle);
        LastNumber startWidth, endWidth, bulge;
        copyRecord(copy, record, pairs, handle, [&](std::size_t, const GroupPair& pair) {
            switch (pair.group) {
                case 90: copy.out().integerPair(90, static_cast<long long>(vertices.size())); return true;
                case 70: writeOpenFlags(copy, pair, 1); return true;
                case 10:
                    for (const PathVertex& v : vertices) {
                        const std::size_t source = v.source == PathVertex::kCut ? v.source : points[v.source];
                        if (source != PathVertex::kCut) {
                            copy.pair(source);
                            copy.pair(source + 1);
                        } else {
                            writeComputedPair(copy.out(), 10, v.point.x);
                            writeComputedPair(copy.out(), 20, v.point.y);
                        }
                        if (widths) {
                            copy.out().pair(40, startWidth.text(v.startWidth));
                            copy.out().pair(41, endWidth.text(v.endWidth));
                        }
                        if (v.bulge != 0) copy.out().pair(42, bulge.text(v.bulge));
                    }
                    return true;
                default: return false;
            }
        });
    }
}

// A POLYLINE's record: its header, its first VERTEX (the pattern of the pieces'
// vertices) and its SEQEND, as index ranges.
struct PolylineParts {
    std::size_t vertex = 0, vertexEnd = 0, sequenceEnd = 0;
};

PolylineParts polylineParts(const EntityRecord& record) {
    PolylineParts parts;
    for (std::size_t i = 1; i < record.size(); ++i) {
        if (record[i].group != 0) continue;
        if (valueIs(record[i].value, "SEQEND")) {
            parts.sequenceEnd = i;
            if (parts.vertexEnd == 0) parts.vertexEnd = i;
            break;
        }
        if (parts.vertex == 0) parts.vertex = i;
        else if (parts.vertexEnd == 0) parts.vertexEnd = i;
    }
    return parts;
}

void writeVertex(RecordCopy& copy, const EntityRecord& record, const PolylineParts& parts, const PathVertex& v,
                 const EntityHandle& handle, const Owner& owner) {
    const bool has40 = hasGroup(record, parts.vertex, parts.vertexEnd, 40);
    const bool has41 = hasGroup(record, parts.vertex, parts.vertexEnd, 41);
    const bool has42 = hasGroup(record, parts.vertex, parts.vertexEnd, 42);
    std::size_t lastPoint = parts.vertex;
    for (std::size_t i = parts.vertex; i < parts.vertexEnd; ++i) {
        const int g = record[i].group;
        if (g == 10 || g == 20 || g == 30) lastPoint = i;
    }
    copyRecord(copy, record, parts.vertex, parts.vertexEnd, handle, [&](std::size_t i, const GroupPair& pair) {
        bool written = true;
        switch (pair.group) {
            case 10: writeNumberPair(copy.out(), 10, v.point.x); break;
            case 20: writeNumberPair(copy.out(), 20, v.point.y); break;
            case 40: writeNumberPair(copy.out(), 40, v.startWidth); break;
            case 41: writeNumberPair(copy.out(), 41, v.endWidth); break;
            case 42: writeNumberPair(copy.out(), 42, v.bulge); break;
            // A piece's vertices are its path's own: none was added by fitting, none is a frame's.
            case 70: copy.out().integerPair(70, integerOf(pair.value) & ~(1 | 8 | 16)); break;
            case 330:
                if (owner.none()) written = false;
                else writeOwner(copy, owner);
                break;
            default: written = false;
        }
        if (!written) copy.pair(i);
        // What the pattern lacks but this vertex needs goes after its point.
        if (i == lastPoint) {
            if (!has40 && v.startWidth != 0) writeNumberPair(copy.out(), 40, v.startWidth);
            if (!has41 && v.endWidth != 0) writeNumberPair(copy.out(), 41, v.endWidth);
            if (!has42 && v.bulge != 0) writeNumberPair(copy.out(), 42, v.bulge);
        }
        return true;
    });
}

std::string sourceHandle(const EntityRecord& record, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        if (record[i].group == 5) return std::string(record[i].value);
    }
    return {};
}

void writePolylinePieces(RecordCopy& copy, const EntityRecord& record, const BulgePath& path, const GapPlan& plan,
                         std::uint64_t& lastHandle) {
    const PolylineParts parts = polylineParts(record);
    thread_local std::vector<PathVertex> vertices;  // a piece's, kept from curve to curve
    for (std::size_t k = 0; k < plan.pieces.size(); ++k) {
        if (copy.out().failed()) break;  // the run has failed: no use writing on
        path.piece(plan.pieces[k], vertices);
        const EntityHandle header = takeHandle(record, 0, parts.vertex, k == 0, lastHandle);
        const Owner owner = !hasGroup(record, 0, parts.vertex, 5) ? Owner{}
                            : header.first                         ? Owner{sourceHandle(record, 0, parts.vertex)}
                                                                   : Owner{{}, header.fresh};
        // Open, and no longer fitted: a piece is the path as drawn.
        copyRecord(copy, record, 0, parts.vertex, header, [&](std::size_t, const GroupPair& pair) {
            if (pair.group != 70) return false;
            writeOpenFlags(copy, pair, 1 | 2 | 4);
            return true;
        });
        for (const PathVertex& v : vertices) {
            writeVertex(copy, record, parts, v, takeHandle(record, parts.vertex, parts.vertexEnd, false, lastHandle),
                        owner);
        }
        const EntityHandle end = takeHandle(record, parts.sequenceEnd, record.size(), false, lastHandle);
        copyRecord(copy, record, parts.sequenceEnd, record.size(), end, [&](std::size_t, const GroupPair& pair) {
            if (pair.group != 330 || owner.none()) return false;
            writeOwner(copy, owner);
            return true;
        });
    }
}

// What every piece of a spline leaves out of its record: the fit points and
// their tangents, which describe the whole curve, not the piece, and the knots,
// weights and control points but the first pair, where the piece's own go. A
// spline of fit points alone has its pieces' control points where its first
// fit point was.
PairList splinePairs(const EntityRecord& record) {
    bool knot = false, point = false;
    return pairsKept(record, [&](std::size_t, int group) {
        switch (group) {
            case 40: return std::exchange(knot, true);
            case 10:
            case 11: return std::exchange(point, true);
            case 41: case 20: case 30: case 21: case 31:
            case 12: case 22: case 32: case 13: case 23: case 33: case 44: return true;
            default: return false;
        }
    });
}

void writeSpline(RecordCopy& copy, const EntityRecord& record, const PairList& pairs, const NurbsData& data,
                 bool rational, bool knotsGiven, const EntityHandle& handle) {
    const auto writePoints = [&] {
        for (const Vec3& p : data.points) {
            writeComputedPair(copy.out(), 10, p.x);
            writeComputedPair(copy.out(), 20, p.y);
            writeComputedPair(copy.out(), 30, p.z);
        }
    };
    copyRecord(copy, record, pairs, handle, [&](std::size_t, const GroupPair& pair) {
        switch (pair.group) {
            case 70: writeOpenFlags(copy, pair, 1 | 2); return true;
            case 71: {
                // A spline of fit points is cubic whatever degree it names: its pieces say so.
                int degree = 0;
                if (parseSmallInteger(pair.value, degree) && degree == data.degree) return false;
                copy.out().integerPair(71, data.degree);
                return true;
            }
            case 72: copy.out().integerPair(72, static_cast<long long>(data.knots.size())); return true;
            case 73: copy.out().integerPair(73, static_cast<long long>(data.points.size())); return true;
            case 74: copy.out().pair(74, "0"); return true;
            case 40:
                writeNumberPairs(copy.out(), 40, data.knots);
                if (rational) writeNumberPairs(copy.out(), 41, data.weights);
                return true;
            case 10: writePoints(); return true;
            case 11:
                if (!knotsGiven) writeNumberPairs(copy.out(), 40, data.knots);
                writePoints();
                return true;
            default: return false;
        }
    });
}

std::size_t writeSplinePieces(RecordCopy& copy, const EntityRecord& record, const SplineShape& spline,
                              const GapPlan& plan, std::uint64_t& lastHandle) {
    const NurbsCurve& curve = *spline.curve;
    const double length = curve.length();
    const bool rational = hasGroup(record, 0, record.size(), 41);
    const bool knotsGiven = hasGroup(record, 0, record.size(), 40);
    std::size_t pieces = 0;
    thread_local NurbsData data;  // a piece's, kept from curve to curve
    const PairList pairs = splinePairs(record);
    const auto write = [&](double from, double to) {
        const EntityHandle handle = takeHandle(record, 0, record.size(), pieces == 0, lastHandle);
        curve.piece(curve.parameterAt(from), curve.parameterAt(to), data);
        writeSpline(copy, record, pairs, data, rational, knotsGiven, handle);
        ++pieces;
    };
    for (const Stretch& piece : plan.pieces) {
        if (copy.out().failed()) break;  // the run has failed: no use writing on
        // A piece over a closed spline's seam is written as its two sides of it.
        if (piece.to > length) {
            write(piece.from, length);
            write(0, piece.to - length);
        } else {
            write(piece.from, piece.to);
        }
    }
    return pieces;
}

}  // namespace

std::size_t countCurvePieces(const EntityRecord& record, const CurveShape& shape, const GapPlan& plan,
                             std::uint64_t& lastHandle) {
    std::size_t pieces = plan.pieces.size();
    if (const auto* spline = std::get_if<SplineShape>(&shape)) {
        const double length = spline->curve->length();
        for (const Stretch& piece : plan.pieces) pieces += piece.to > length ? 1 : 0;
    }
    if (pieces > 0 && hasGroup(record, 0, record.size(), 5)) lastHandle += pieces - 1;
    return pieces;
}

std::size_t writeCurvePieces(PairWriter& out, const EntityRecord& record, CurveKind kind, const CurveShape& shape,
                             const GapPlan& plan, std::uint64_t& lastHandle) {
    RecordCopy copy(out, record);
    std::size_t pieces = plan.pieces.size();
    if (const auto* arc = std::get_if<ArcShape>(&shape)) writeArcPieces(copy, record, *arc, plan, lastHandle);
    if (const auto* ellipse = std::get_if<EllipseShape>(&shape)) {
        writeEllipsePieces(copy, record, ellipse->arc, plan, lastHandle);
    }
    if (const auto* path = std::get_if<PathShape>(&shape)) {
        if (kind == CurveKind::Polyline) writePolylinePieces(copy, record, path->path, plan, lastHandle);
        else writeLwPolylinePieces(copy, record, path->path, plan, lastHandle);
    }
    if (const auto* spline = std::get_if<SplineShape>(&shape)) pieces = writeSplinePieces(copy, record, *spline, plan, lastHandle);
    copy.flush();
    return pieces;
}

}  // namespace talvor
