#include "segment_layout.h"

#include <bit>

#include "number_text.h"
#include "record_copy.h"

namespace talvor {

namespace {

struct Point {
    double x, y, z;
};

bool isPointGroup(int group) { return group == 10 || group == 20 || group == 30 || group == 11 || group == 21 || group == 31; }

Point pointAt(const LineEntity& line, const LineTrig& trig, const LinePoint& point) {
    switch (point.kind) {
        case LinePoint::Kind::Start: return {line.x1, line.y1, line.z1};
        case LinePoint::Kind::End: return {line.x2, line.y2, line.z2};
        case LinePoint::Kind::Along: break;
    }
    // Z follows the line's slope; lengths are measured in the XY plane.
    const double along = point.factor / point.divisor;
    return {line.x1 + (point.factor * trig.cos) / point.divisor, line.y1 + (point.factor * trig.sin) / point.divisor,
            line.z1 + (line.z2 - line.z1) * along / line.length};
}

// A point along the line is computed and seldom a short decimal; the line's own
// ends usually are.
void writeNumber(PairWriter& out, int group, double value, LinePoint::Kind at) {
    if (at != LinePoint::Kind::Along) {
        writeNumberPair(out, group, value);
        return;
    }
    writeComputedPair(out, group, value);
}

// The end point groups in the order readers expect them; Z may be left out.
constexpr struct {
    int group;
    unsigned bit;
} kPointOrder[] = {{10, LineEntity::kStartX}, {20, LineEntity::kStartY}, {30, 0},
                   {11, LineEntity::kEndX},   {21, LineEntity::kEndY},   {31, 0}};

// An end point group the source lacks: every segment has both ends.
void writeMissingPoint(PairWriter& out, int group, const Point& from, const Point& to) {
    switch (group) {
        case 10: writeNumberPair(out, 10, from.x); break;
        case 20: writeNumberPair(out, 20, from.y); break;
        case 11: writeNumberPair(out, 11, to.x); break;
        case 21: writeNumberPair(out, 21, to.y); break;
        default: break;
    }
}

// Pair i as it was read: its bytes where its code is written the usual way.
void copyPair(PairWriter& out, const EntityRecord& record, std::size_t i) {
    if (record.canonical(i)) {
        const std::string_view bytes = record.pairBytes(i);
        out.raw(bytes.data(), bytes.size());
    } else {
        const GroupPair pair = record[i];
        out.pair(pair.group, pair.value);
    }
}

// An end of the line itself keeps its text where that is the text its value
// would be written as anyway: the same bytes, without formatting them again. So
// does a point along the line whose coordinate is the source's own, as along a
// level line.
void writeEnd(PairWriter& out, const EntityRecord& record, std::size_t i, bool shortest, const LinePoint& at,
              double value, double source) {
    const bool own = at.kind != LinePoint::Kind::Along ||
                     std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(source);
    if (own && shortest) {
        copyPair(out, record, i);
    } else {
        writeNumber(out, record.group(i), value, at.kind);
    }
}

// A Z that is the source's own value keeps the source's text, so a sloped
// line's ends keep theirs.
void writeZ(PairWriter& out, const EntityRecord& record, std::size_t i, const LinePoint& at, double z) {
    if (at.kind != LinePoint::Kind::Along) {
        copyPair(out, record, i);
    } else {
        writeNumber(out, record.group(i), z, at.kind);
    }
}

}  // namespace

// Pair i as it goes out: its bytes as they are, or written anew where its code
// is not written the usual way, or one of the line's coordinates.
inline SegmentLayout::Step SegmentLayout::stepFor(std::size_t i) const {
    const auto index = static_cast<std::uint32_t>(i);
    const int group = record_->group(i);
    const bool level = line_->z1 == line_->z2;
    Op op = Op::Bytes;
    unsigned point = 0;
    switch (group) {
        case 10: op = Op::StartX, point = LineEntity::kStartX; break;
        case 20: op = Op::StartY, point = LineEntity::kStartY; break;
        case 30: op = level ? Op::Bytes : Op::StartZ; break;
        case 11: op = Op::EndX, point = LineEntity::kEndX; break;
        case 21: op = Op::EndY, point = LineEntity::kEndY; break;
        case 31: op = level ? Op::Bytes : Op::EndZ; break;
        default: break;
    }
    if (op != Op::Bytes) {
        // Only the last of repeated groups holds the value: an earlier one's text is not its own.
        return {op, !line_->pointRepeated && (line_->shortestTexts & point) != 0, index, 0};
    }
    if (!record_->canonical(i)) return {Op::Pair, false, index, 0};
    const std::string_view bytes = record_->pairBytes(i);
    return {Op::Bytes, false, static_cast<std::uint32_t>(bytes.data() - record_->bytes().data()),
            static_cast<std::uint32_t>(bytes.size())};
}

// Bytes that follow the bytes before them join them.
inline void SegmentLayout::add(Steps& steps, const Step& step) {
    if (step.op == Op::Bytes && !steps.empty() && steps.back().op == Op::Bytes &&
        steps.back().at + steps.back().size == step.at) {
        steps.back().size += step.size;
    } else {
        steps.push_back(step);
    }
}

// The end point groups the source lacks, each where readers expect it: right
// before the first point group it precedes, or, where none follows, after the
// others and before extended data.
void SegmentLayout::addMissing(Steps& steps, unsigned& written, int before) const {
    for (const auto& point : kPointOrder) {
        if (point.group == before) return;
        if (point.bit == 0 || (line_->pointGroups & point.bit) || (written & point.bit)) continue;
        steps.push_back({Op::MissingPoint, false, static_cast<std::uint32_t>(point.group), 0});
        written |= point.bit;
    }
}

void SegmentLayout::plan(const EntityRecord& record, const LineEntity& line) {
    record_ = &record;
    line_ = &line;
    first_.clear();
    later_.clear();
    const bool complete = line.pointGroups == LineEntity::kAllPoints;
    unsigned firstWritten = 0, laterWritten = 0;  // the missing groups added so far
    std::size_t laterResumes = 0;  // a later segment leaves out the owners' groups, up to here
    bool laterHasHandle = false;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const GroupPair pair = record[i];
        bool later = i >= laterResumes;
        if (!complete && (isPointGroup(pair.group) || pair.group >= 1000)) {
            const int before = pair.group >= 1000 ? 0 : pair.group;
            addMissing(first_, firstWritten, before);
            if (later) addMissing(later_, laterWritten, before);
        }
        if (later && isOwnedGroupStart(pair)) {
            laterResumes = ownedGroupEnd(record, i, record.size()) + 1;
            later = false;
        }
        const Step step = stepFor(i);
        add(first_, step);
        if (!later) continue;
        if (pair.group != 5) {
            add(later_, step);
        } else if (!laterHasHandle) {
            // A second handle group would give two segments one handle.
            later_.push_back({Op::NewHandle, false, 0, 0});
            laterHasHandle = true;
        }
    }
    if (!complete) {
        addMissing(first_, firstWritten, 0);
        addMissing(later_, laterWritten, 0);
    }
}

void SegmentLayout::write(PairWriter& out, const LineTrig& trig, const Segment& segment, bool first,
                          std::uint64_t handle) const {
    run(out, first ? first_ : later_, trig, segment, handle);
}

void SegmentLayout::run(PairWriter& out, const Steps& steps, const LineTrig& trig, const Segment& segment,
                        std::uint64_t handle) const {
    const EntityRecord& record = *record_;
    const LineEntity& line = *line_;
    const Point from = pointAt(line, trig, segment.from);
    const Point to = pointAt(line, trig, segment.to);
    const char* bytes = record.bytes().data();
    for (const Step& step : steps) {
        switch (step.op) {
            case Op::Bytes: out.raw(bytes + step.at, step.size); break;
            case Op::Pair: copyPair(out, record, step.at); break;
            case Op::NewHandle: out.handlePair(5, handle); break;
            case Op::StartX: writeEnd(out, record, step.at, step.shortest, segment.from, from.x, line.x1); break;
            case Op::StartY: writeEnd(out, record, step.at, step.shortest, segment.from, from.y, line.y1); break;
            case Op::StartZ: writeZ(out, record, step.at, segment.from, from.z); break;
            case Op::EndX: writeEnd(out, record, step.at, step.shortest, segment.to, to.x, line.x2); break;
            case Op::EndY: writeEnd(out, record, step.at, step.shortest, segment.to, to.y, line.y2); break;
            case Op::EndZ: writeZ(out, record, step.at, segment.to, to.z); break;
            case Op::MissingPoint: writeMissingPoint(out, static_cast<int>(step.at), from, to); break;
        }
    }
}

}  // namespace talvor
