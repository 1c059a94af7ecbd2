#include "parted_conversion.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "handle_slots.h"
#include "handle_tracker.h"
#include "output_windows.h"
#include "part_run.h"
#include "section_passes.h"

namespace talvor {

namespace {

// A part's line numbers, counted from its start, counted from the drawing's.
void countLinesFrom(ConversionStats& stats, std::uint64_t linesBefore) {
    if (stats.longestCutAt != 0) stats.longestCutAt += linesBefore;
    stats.linesRead += linesBefore;
}

// A part written on a guess, and where its bytes go once its handles are numbered.
struct Placed {
    std::uint64_t offset = 0, base = 0, size = 0;
    PartRun run;
};

}  // namespace

// The pipeline of write(), with no count before it: each part is written with
// its new handles numbered from 1, learns which they are once the parts before
// it are written, and is copied into the file with their texts written anew.
// Whatever the count would have found wrong leaves it to the count.
PartedConversion::OnGuess PartedConversion::writeOnGuess(ByteSink& out, int fd, ConversionStats& stats,
                                                         const KeepGoing& keepGoing,
                                                         std::optional<ConversionError>& fault) {
    const HandleGuess guess = *guess_;
    // Whether a part falls is known only once the whole drawing is read: the parts are counted first.
    if (!guess.hasRoom() || settings_.plansContours()) return OnGuess::Unwritten;
    stats = ConversionStats{};
    SectionPasses::SeedWritten seed;
    HandleTracker tracker;
    tracker.setCeiling(guess.highest);
    if (writeHead(out, guess.highest, guess.newHandles, &tracker, stats, &seed)) return OnGuess::Unwritten;
    std::uint64_t highest = tracker.highest();
    const off_t start = ::lseek(fd, 0, SEEK_CUR);
    OutputWindows windows(fd, static_cast<std::uint64_t>(start), OutputWindows::wayFor(fd, threads_));
    if (start < 0 || !windows.usable()) return OnGuess::Unwritten;
    bool whole = true, ended = false, stopped = false;
    std::atomic<bool> unwritten{false};
    std::size_t kept = 0;
    std::uint64_t lines = bodyLines_, at = static_cast<std::uint64_t>(start), base = guess.highest;
    inOrderThen(
        threads_, parts_.size(), [&] { return whole && !ended && !stopped && !unwritten; },
        [&](std::size_t k) {
            const Part& part = parts_[k];
            return std::pair{k, runPart(fd_, settings_, fileName_, part.from, part.to, firstLine(k), 0,
                                        buffers_.take(), guess.highest, false, plan_)};
        },
        [&](std::pair<std::size_t, PartRun> result) {
            auto& [k, run] = result;
            Placed placed;
            if (whole && !ended && (!run.ok || run.sectionStarts)) whole = false;
            if (whole && !ended && !stopped && !unwritten) {
                if (k > 0) countLinesFrom(run.stats, lines);
                addStats(stats, run.stats);
                kept = k + 1;
                ended = notePart(k, run, lines, highest);
                placed = {at, base, HandleFiller(run.bytes, run.slots, base).size(), {}};
                base += run.newHandles;
                if (!windows.reserve(at + placed.size)) unwritten = true;
                at += placed.size;
                if (!keepGoing(parts_[k].to, size_)) stopped = true;
            }
            placed.run = std::move(run);
            return placed;
        },
        [&](Placed placed) {
            HandleFiller filler(placed.run.bytes, placed.run.slots, placed.base);
            const auto fill = [&filler](char* to, std::size_t size) { filler.fill(to, size); };
            if (placed.size > 0 && !unwritten && !windows.place(placed.offset, placed.size, fill)) unwritten = true;
            buffers_.give(std::move(placed.run.bytes));
        });
    if (stopped) {
        fault = ConversionError{ErrorKind::Cancelled, fileName_, 0, {}};
        return OnGuess::Written;
    }
    // A failed write too goes back to the count, which reports any fault of the input first.
    if (!whole || !ended || unwritten || !windows.end(at)) return OnGuess::Unwritten;
    parts_.resize(kept);
    parts_.back().to = tailFrom_;
    // The tail read with a tracker of its own, as the count reads it.
    HandleTracker tailTracker;
    tailTracker.setCeiling(guess.highest);
    if (writeTail(out, &tailTracker, stats)) return OnGuess::Unwritten;
    highest = std::max(highest, tailTracker.highest());
    const HandlePlan plan{highest, base - guess.highest, {}};
    if (!plan.hasRoom()) return OnGuess::Unwritten;
    highest_ = plan.highest;
    if (plan.highest != guess.highest || seed.seeds > 1) return OnGuess::WriteAgain;
    if (seed.seeds == 1 && !writeSeedAnew(out, seed, plan)) return OnGuess::Unwritten;
    if (!keepGoing(size_, size_)) fault = ConversionError{ErrorKind::Cancelled, fileName_, 0, {}};
    return OnGuess::Written;
}

}  // namespace talvor
