#pragma once

#include <cstdint>
#include <vector>

#include "entity_record.h"
#include "line_bridge.h"
#include "pair_stream.h"

namespace talvor {

// How one LINE's record is written as each of its segments, worked out once for
// all of them: the runs of pairs that go out as they are, the end points, the
// handle. The first segment keeps the source's handle, so references to the
// LINE still hold, and its reactors and extension dictionary, which belong to
// one entity only; the others get a new handle where the record has one.
class SegmentLayout {
public:
    // The layout of `record`, read into `line`; both must stay as they are while
    // its segments are written. Storage is reused from line to line.
    void plan(const EntityRecord& record, const LineEntity& line);

    // One segment: the record with its end points replaced.
    void write(PairWriter& out, const LineTrig& trig, const Segment& segment, bool first, std::uint64_t handle) const;

private:
    enum class Op : std::uint8_t { Bytes, Pair, NewHandle, StartX, StartY, StartZ, EndX, EndY, EndZ, MissingPoint };
    struct Step {
        Op op;
        bool shortest;       // a coordinate's source text is the shortest text of its value
        std::uint32_t at;    // Bytes: the offset in the record's bytes; MissingPoint: its group; else the pair's index
        std::uint32_t size;  // Bytes: how many
    };
    using Steps = std::vector<Step>;

    [[gnu::always_inline]] Step stepFor(std::size_t i) const;
    [[gnu::always_inline]] static void add(Steps& steps, const Step& step);
    void addMissing(Steps& steps, unsigned& written, int before) const;
    void run(PairWriter& out, const Steps& steps, const LineTrig& trig, const Segment& segment,
             std::uint64_t handle) const;

    const EntityRecord* record_ = nullptr;
    const LineEntity* line_ = nullptr;
    Steps first_, later_;
};

}  // namespace talvor
