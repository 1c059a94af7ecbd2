#pragma once

// What the parts of a drawing converted in parts share: a part's range of the
// file, the pass over one part, and the pipeline that runs the parts in order.

#include <oneapi/tbb/parallel_pipeline.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge_settings.h"
#include "byte_io.h"
#include "conversion_stats.h"
#include "fall_list.h"
#include "pair_stream.h"
#include "thread_arena.h"

namespace talvor {

// Ends every part as its section would end, so that a part's last entity is
// finished as the single pass finishes it before the next one.
inline constexpr std::string_view kSentinel = "  0\r\nENDSEC\r\n";
// The lines a part's reader takes of it, which are no part's own.
inline constexpr std::uint64_t kSentinelLines = 2;
static_assert(std::count(kSentinel.begin(), kSentinel.end(), '\n') == kSentinelLines);
// A part's reader streams through its bytes; a pair longer than this sends the
// drawing back to the single pass, whose reader takes far longer ones.
inline constexpr std::size_t kPartBuffer = std::size_t{32} << 10;
// What a part writes goes to memory: a small buffer on the way there is enough.
inline constexpr std::size_t kPartWriteBuffer = std::size_t{16} << 10;

class ContourPlan;

// What one part's pass found.
struct PartRun {
    bool ok = false;
    bool sectionEnds = false;         // the drawing's own ENDSEC ends the part, not the sentinel
    std::uint64_t endsAt = 0, endLines = 0;  // where the section's end leaves the file, and its lines
    std::uint64_t newHandles = 0, highest = 0;
    bool sectionStarts = false;  // a SECTION among the entities: the single pass decides
    ConversionStats stats;
    std::string bytes;  // written, when writing
    std::string report;  // its entities as the report writes them, when asked for
    FallList falls;      // and the parts among them that would fall free
    std::vector<HandleSlot> slots;  // written on a guess: its new handles, numbered from 1
};

// Bytes [from, to) of a file, then `suffix`.
class RangeSource final : public ByteSource {
public:
    RangeSource(int fd, std::uint64_t from, std::uint64_t to, std::string_view suffix = {})
        : fd_(fd), from_(from), to_(to), suffix_(suffix) {}

    std::ptrdiff_t read(char* data, std::size_t size) override;
    bool rewind() override {
        at_ = 0;
        return true;
    }

private:
    int fd_;
    std::uint64_t from_, to_;
    std::string_view suffix_;
    std::uint64_t at_ = 0;
};

// One part's bytes, the sentinel after them, read as the single pass reads them
// on from the `linesBefore` lines before it.
class PartReader {
public:
    PartReader(int fd, std::uint64_t from, std::uint64_t to, std::uint64_t linesBefore)
        : source_(fd, from, to, kSentinel), reader_(source_, kPartBuffer), length_(to - from) {
        reader_.resumeAfter(linesBefore);
    }
    PairReader& reader() { return reader_; }
    // Whether the drawing's own ENDSEC ended what was read, not the sentinel.
    bool sectionEnds() const { return reader_.offset() != length_ + kSentinel.size(); }

private:
    RangeSource source_;
    PairReader reader_;
    std::uint64_t length_;
};

// Adds a part's totals to the drawing's, as one pass counts them.
void addStats(ConversionStats& into, const ConversionStats& part);

// Reads one part, with `lastHandle` also writes it. With `ceiling`, a handle
// above it fails the part, and the new handles are numbered from 1 into slots.
// With `report`, a writing part also tells its entities as the report would.
// With `contours`, its entities are cut where the drawing's plan says.
PartRun runPart(int fd, const BridgeSettings& settings, const std::string& fileName, std::uint64_t from,
                std::uint64_t to, std::uint64_t linesBefore, std::optional<std::uint64_t> lastHandle,
                std::string buffer = {}, std::optional<std::uint64_t> ceiling = std::nullopt, bool report = false,
                const ContourPlan* contours = nullptr);

// Runs `work` on each part index on the workers, a few parts at a time, hands
// each result to `take` in the parts' order and what that gives to `after` on
// any worker; no part starts once `more` says no.
template <typename Work, typename Take, typename After, typename More>
void inOrderThen(unsigned threads, std::size_t count, More more, Work work, Take take, After after) {
    using Result = decltype(work(std::size_t{0}));
    using Taken = decltype(take(std::declval<Result>()));
    std::size_t next = 0;
    ThreadArena arena(threads);
    arena.execute([&] {
        tbb::parallel_pipeline(
            threads,
            tbb::make_filter<void, std::size_t>(tbb::filter_mode::serial_in_order,
                                                [&](tbb::flow_control& control) -> std::size_t {
                                                    if (next == count || !more()) {
                                                        control.stop();
                                                        return 0;
                                                    }
                                                    return next++;
                                                }) &
                tbb::make_filter<std::size_t, Result>(tbb::filter_mode::parallel, work) &
                tbb::make_filter<Result, Taken>(tbb::filter_mode::serial_in_order, take) &
                tbb::make_filter<Taken, void>(tbb::filter_mode::parallel, after));
    });
}

template <typename Work, typename Take, typename More>
void inOrder(unsigned threads, std::size_t count, More more, Work work, Take take) {
    using Result = decltype(work(std::size_t{0}));
    inOrderThen(
        threads, count, more, work,
        [&](Result result) {
            take(std::move(result));
            return true;
        },
        [](bool) {});
}

}  // namespace talvor
