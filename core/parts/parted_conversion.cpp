#include "parted_conversion.h"

#include <unistd.h>

#include <oneapi/tbb/enumerable_thread_specific.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <thread>

#include "contour_plan.h"
#include "handle_tracker.h"
#include "hole_finder.h"
#include "hole_pass.h"
#include "output_windows.h"
#include "part_run.h"
#include "section_passes.h"
#include "run_report.h"
#include "thread_arena.h"
#include "thread_count.h"

namespace talvor {

namespace {

// How much of a stretch is read first to find where its first entity starts.
constexpr std::size_t kCutGlimpse = std::size_t{4} << 10;

// Lines of a buffer read from the middle of a file, as the reader takes them.
struct LineWalk {
    static constexpr std::size_t kNone = ~std::size_t{0};
    const char* data;
    std::size_t size;

    // Whether byte i ends a line; a CR at the buffer's end cannot be told.
    bool endsLine(std::size_t i) const {
        return data[i] == '\n' || (data[i] == '\r' && i + 1 < size && data[i + 1] != '\n');
    }
    // Where the line that starts at `at` ends: its first CR or LF, or the buffer's end.
    std::size_t endOf(std::size_t at) const {
        std::size_t i = at;
        while (i < size && data[i] != '\n' && data[i] != '\r') ++i;
        return i;
    }
    // The start of the line after the one that starts at `at`, or kNone when the buffer ends first.
    std::size_t nextLine(std::size_t at) const {
        const std::size_t i = endOf(at);
        if (i >= size) return kNone;
        if (data[i] == '\n') return i + 1;
        if (i + 1 >= size) return kNone;
        return data[i + 1] == '\n' ? i + 2 : i + 1;
    }
    // Where the first line that starts at or after `at` and after a line end begins.
    std::size_t afterFirstEnd(std::size_t at) const {
        const std::size_t next = nextLine(at);
        return next == kNone ? size : next;
    }
    std::string_view text(std::size_t at) const { return {data + at, endOf(at) - at}; }
};

// Two lines that begin a part: an entity's group 0, not one that continues the
// entity before. Which lines are codes is told without counting the lines before:
// a "0" followed by a line that is no integer is a code, since were it a value,
// the line after it would be a code, and every code is an integer. In a file
// where that does not hold, the part before ends in the middle of a pair, fails,
// and the single pass reports the fault.
bool beginsPart(std::string_view code, std::string_view value) {
    int group = -1;
    if (!parseSmallInteger(code, group) || group != 0 || parseSmallInteger(value, group)) return false;
    return !valueIs(value, "VERTEX") && !valueIs(value, "SEQEND") && !valueIs(value, "ATTRIB");
}

struct CutSearch {
    bool found = false;
    bool bufferEnded = false;  // the bytes ended before the search could tell
    std::size_t at = 0;
};

// The first line of `walk` past its first byte (the byte before a stretch, which
// tells whether the stretch starts a line) that begins a part and lies within the stretch.
CutSearch findCut(const LineWalk& walk, std::size_t partSize) {
    CutSearch search;
    std::size_t at = walk.endsLine(0) ? 1 : walk.afterFirstEnd(1);
    while (at <= partSize && at < walk.size) {
        const std::size_t value = walk.nextLine(at);
        if (value == LineWalk::kNone) break;
        const std::size_t after = walk.nextLine(value);
        if (after == LineWalk::kNone) break;
        if (beginsPart(walk.text(at), walk.text(value))) {
            search.found = true;
            search.at = at;
            return search;
        }
        at = value;
    }
    search.bufferEnded = at <= partSize;
    return search;
}

}  // namespace

PartedConversion::PartedConversion(int fd, std::uint64_t size, const BridgeSettings& settings, std::string fileName,
                                   unsigned threads, std::size_t partSize)
    : fd_(fd),
      size_(size),
      settings_(settings),
      fileName_(std::move(fileName)),
      threads_(threadsFor(threads)),
      partSize_(std::max<std::size_t>(partSize, 64)) {}

// Lengths given in another unit than the drawing's go into its units once its
// header is read, which parts of its ENTITIES section never see; a block's
// entities, numbered before model space's, are bridged in the head.
bool PartedConversion::suits(const BridgeSettings& settings) {
    return !settings.blocks && !settings.givenIn;
}

bool PartedConversion::findHead() {
    RangeSource source(fd_, 0, size_);
    PairReader reader(source);
    HandleTracker tracker;
    SectionPasses passes(reader, nullptr, settings_, fileName_);
    passes.setTracker(&tracker);
    if (!passes.runHead()) return false;
    bodyFrom_ = reader.offset();
    bodyLines_ = reader.linesRead();
    highest_ = tracker.highest();
    units_ = passes.stats().units;
    return true;
}

bool PartedConversion::collect(ContourCollector& collector, int& units) {
    struct Collected {
        std::size_t part;
        bool ok, ends;
        std::shared_ptr<ContourCollector> taken;
    };
    bool whole = true, ended = false;
    std::size_t kept = 0;
    inOrder(
        threads_, parts_.size(), [&] { return whole && !ended; },
        [&](std::size_t k) {
            auto taken = std::make_shared<ContourCollector>();
            taken->keepStarts();
            PartReader part(fd_, parts_[k].from, parts_[k].to, firstLine(k));
            HandleTracker tracker;
            SectionPasses passes(part.reader(), nullptr, settings_, fileName_);
            passes.setTracker(&tracker);
            passes.setCollector(taken.get());
            const bool ok = passes.runEntities() && !tracker.sawSectionStart();
            return Collected{k, ok, ok && part.sectionEnds(), std::move(taken)};
        },
        [&](const Collected& result) {
            if (!whole || ended) return;  // past the section's end: the tail's
            if (!result.ok) {
                whole = false;
                return;
            }
            collector.append(*result.taken, parts_[result.part].from);
            kept = result.part + 1;
            ended = result.ends;
        });
    units = units_;
    if (!whole || !ended) return false;
    // Parts past the section's end hold no entity the plan numbers: none is read as one.
    parts_.resize(kept);
    return true;
}

bool PartedConversion::feedHoles(HoleFinder& finder, const ContourPlan& plan) {
    // A tally for each worker: every edge only flips bits, in any order.
    tbb::enumerable_thread_specific<HoleFinder::Tally> tallies([&finder] { return finder.newTally(); });
    bool whole = true;
    inOrder(
        threads_, parts_.size(), [&] { return whole; },
        [&](std::size_t k) {
            PartReader part(fd_, parts_[k].from, parts_[k].to, firstLine(k));
            HolePass holes(finder, tallies.local());
            SectionPasses passes(part.reader(), nullptr, settings_, fileName_);
            passes.setContourPlan(&plan);
            passes.setFirstEntity(plan.entitiesBefore(parts_[k].from));
            passes.setHolePass(&holes);
            return passes.runEntities();
        },
        [&](bool ok) { whole = whole && ok; });
    if (!whole) return false;
    for (const HoleFinder::Tally& tally : tallies) finder.absorb(tally);
    return true;
}

// The body cut at the first entity at or after every partSize_ bytes, each cut
// looked for in its own stretch; the lines before each part are counted as the
// parts are read.
bool PartedConversion::cutParts() {
    const std::uint64_t body = size_ - bodyFrom_;
    const std::size_t stretches = static_cast<std::size_t>((body + partSize_ - 1) / partSize_);
    std::vector<std::uint64_t> cuts(stretches, 0);
    ThreadArena arena(threads_);
    arena.execute([&] {
        tbb::parallel_for(std::size_t{1}, stretches, [&](std::size_t k) {
            const std::uint64_t from = bodyFrom_ + k * partSize_;
            // From the byte before, to tell whether the stretch starts a line, with room for the pair that ends it.
            const auto whole = static_cast<std::size_t>(std::min<std::uint64_t>(partSize_ + kPartBuffer, size_ - from + 1));
            // An entity nearly always starts within the first few lines: most stretches need only a glimpse.
            for (const std::size_t length : {std::min(kCutGlimpse, whole), whole}) {
                std::string bytes(length, '\0');
                const ssize_t got = ::pread(fd_, bytes.data(), length, static_cast<off_t>(from - 1));
                if (got <= 0) return;
                const LineWalk walk{bytes.data(), static_cast<std::size_t>(got)};
                const CutSearch search = findCut(walk, partSize_);
                if (search.found) {
                    cuts[k] = from - 1 + search.at;
                    return;
                }
                if (!search.bufferEnded || length == whole) return;
            }
        });
    });
    parts_.clear();
    parts_.push_back({bodyFrom_, 0, bodyLines_, 0});
    for (std::size_t k = 1; k < stretches; ++k) {
        if (cuts[k] == 0 || cuts[k] <= parts_.back().from) continue;
        parts_.back().to = cuts[k];
        parts_.push_back({cuts[k], 0, 0, 0});
    }
    parts_.back().to = size_;
    return true;
}

namespace {

// Bytes of a part and where they go in the output.
struct Placement {
    std::uint64_t offset = 0;
    std::string bytes;
};

}  // namespace

// A part taken in order: its new handles and the lines before it, and where the
// section's end leaves the tail. True at the section's end.
bool PartedConversion::notePart(std::size_t k, const PartRun& run, std::uint64_t& lines, std::uint64_t& highest) {
    parts_[k].newHandles = run.newHandles;
    parts_[k].linesBefore = lines;
    highest = std::max(highest, run.highest);
    const std::uint64_t read = run.endLines - (k == 0 ? bodyLines_ : 0);
    if (!run.sectionEnds) {
        lines += read - kSentinelLines;
        return false;
    }
    tailFrom_ = run.endsAt;
    tailLines_ = lines + read;
    return true;
}

bool PartedConversion::scanParts(const KeepGoing& keepGoing) {
    bool whole = true;     // every part up to the section's end read as the single pass reads it
    bool ended = false;    // the section's end was met
    bool stopped = false;
    std::size_t kept = 0;
    std::uint64_t lines = bodyLines_;  // before the next part taken
    inOrder(
        threads_, parts_.size(), [&] { return !ended && whole && !stopped; },
        [&](std::size_t k) {
            const Part& part = parts_[k];
            return std::pair{k, runPart(fd_, settings_, fileName_, part.from, part.to, firstLine(k), std::nullopt, {},
                                        std::nullopt, false, plan_)};
        },
        [&](const std::pair<std::size_t, PartRun>& result) {
            const auto& [k, run] = result;
            if (ended || !whole) return;  // past the section: the tail's, read alone
            if (!run.ok || run.sectionStarts) {
                whole = false;
                return;
            }
            kept = k + 1;
            ended = notePart(k, run, lines, highest_);
            if (!keepGoing(parts_[k].to, 2 * size_)) stopped = true;
        });
    stopped_ = stopped;
    if (stopped || !whole || !ended) return false;
    parts_.resize(kept);
    parts_.back().to = tailFrom_;
    return true;
}

bool PartedConversion::scanTail() {
    RangeSource source(fd_, tailFrom_, size_);
    PairReader reader(source);
    reader.resumeAfter(tailLines_);
    HandleTracker tracker;
    SectionPasses passes(reader, nullptr, settings_, fileName_);
    passes.setTracker(&tracker);
    if (!passes.runTail()) return false;
    highest_ = std::max(highest_, tracker.highest());
    std::uint64_t newHandles = 0;
    for (const Part& part : parts_) newHandles += part.newHandles;
    // No room above the highest handle: the single pass says so.
    return HandlePlan{highest_, newHandles, {}}.hasRoom();
}

// On two threads, finding the parts and copying through them cost the system
// about what the second thread gains, unless the entities have bridging to
// share: those of the chosen kinds are a quarter at least of the entities the
// section's first bytes start.
bool PartedConversion::sharesBridging() const {
    if (threads_ > 2) return true;
    RangeSource source(fd_, bodyFrom_, std::min(size_, bodyFrom_ + kEntitySample));
    PairReader reader(source, kPartBuffer);
    reader.resumeAfter(bodyLines_);
    const EntitySample sample = sampleEntities(reader, settings_, kEntitySample);
    return sample.chosen > 0 && 4 * sample.chosen >= sample.entities;
}

bool PartedConversion::prepare() {
    stopped_ = false;
    if (!findHead() || !sharesBridging() || !cutParts()) return false;
    RangeSource head(fd_, 0, size_);
    guess_ = guessHandles(head, settings_, size_);
    return true;
}

// Contours and holes are cut only where the plan of the whole drawing says.
bool PartedConversion::count(const KeepGoing& keepGoing) {
    return (plan_ || !settings_.plansContours()) && scanParts(keepGoing) && scanTail();
}

PartRun PartedConversion::writePart(std::size_t k, std::uint64_t lastHandle) {
    const Part& part = parts_[k];
    return runPart(fd_, settings_, fileName_, part.from, part.to, part.linesBefore, lastHandle, buffers_.take(),
                   std::nullopt, report_ != nullptr, plan_);
}

std::optional<ConversionError> PartedConversion::takePart(const PartRun& run, ConversionStats& stats,
                                                           const KeepGoing& keepGoing) const {
    if (!run.ok) return ConversionError{ErrorKind::CannotReadInput, fileName_, 0, {}};
    addStats(stats, run.stats);
    if (report_) report_->append(run.report, run.falls);
    if (!keepGoing(size_ + run.endsAt, 2 * size_)) return ConversionError{ErrorKind::Cancelled, fileName_, 0, {}};
    return std::nullopt;
}

std::optional<ConversionError> PartedConversion::writePartsInOrder(ByteSink& out,
                                                                    const std::vector<std::uint64_t>& lastHandles,
                                                                    ConversionStats& stats, const KeepGoing& keepGoing) {
    std::optional<ConversionError> fault;
    inOrder(
        threads_, parts_.size(), [&] { return !fault; }, [&](std::size_t k) { return writePart(k, lastHandles[k]); },
        [&](PartRun run) {
            if (fault) return;
            fault = takePart(run, stats, keepGoing);
            if (!fault && !out.write(run.bytes.data(), run.bytes.size())) {
                fault = ConversionError{ErrorKind::CannotWriteOutput, fileName_, 0, out.errorText()};
            }
            buffers_.give(std::move(run.bytes));
        });
    return fault;
}

// Each part's bytes are copied into the file on the worker that holds them,
// once the parts before it have said how long they are.
std::optional<ConversionError> PartedConversion::writePartsInPlace(ByteSink& out, int fd,
                                                                    const std::vector<std::uint64_t>& lastHandles,
                                                                    ConversionStats& stats, const KeepGoing& keepGoing) {
    const off_t start = ::lseek(fd, 0, SEEK_CUR);
    OutputWindows windows(fd, static_cast<std::uint64_t>(start), OutputWindows::wayFor(fd, threads_));
    if (start < 0 || !windows.usable()) return writePartsInOrder(out, lastHandles, stats, keepGoing);
    std::optional<ConversionError> fault;
    std::atomic<bool> unwritten{false};
    std::uint64_t at = static_cast<std::uint64_t>(start);
    inOrderThen(
        threads_, parts_.size(), [&] { return !fault && !unwritten; },
        [&](std::size_t k) { return writePart(k, lastHandles[k]); },
        [&](PartRun run) {
            Placement placement{at, std::move(run.bytes)};
            if (!fault) fault = takePart(run, stats, keepGoing);
            if (!fault && !windows.reserve(at + placement.bytes.size())) unwritten = true;
            if (fault || unwritten) placement.bytes.clear();
            at += placement.bytes.size();
            return placement;
        },
        [&](Placement placement) {
            if (!windows.place(placement.offset, placement.bytes)) unwritten = true;
            buffers_.give(std::move(placement.bytes));
        });
    if (fault) return fault;
    if (unwritten || !windows.end(at)) {
        return ConversionError{ErrorKind::CannotWriteOutput, fileName_, 0, windows.errorText()};
    }
    return std::nullopt;
}

std::optional<ConversionError> PartedConversion::write(ByteSink& out, int mappableFd, ConversionStats& stats,
                                                       const KeepGoing& keepGoing) {
    std::uint64_t newHandles = 0;
    std::vector<std::uint64_t> lastHandles;
    for (const Part& part : parts_) {
        lastHandles.push_back(highest_ + newHandles);
        newHandles += part.newHandles;
    }
    stats = ConversionStats{};
    if (auto fault = writeHead(out, highest_, newHandles, nullptr, stats)) return fault;
    std::optional<ConversionError> fault = mappableFd >= 0 ? writePartsInPlace(out, mappableFd, lastHandles, stats, keepGoing)
                                                           : writePartsInOrder(out, lastHandles, stats, keepGoing);
    if (fault) return fault;
    if (auto tailFault = writeTail(out, nullptr, stats)) return tailFault;
    if (plan_) takePlanCounts(stats, *plan_, settings_.contours);
    // The tail read too: the whole of the second pass is done.
    keepGoing(2 * size_, 2 * size_);
    return std::nullopt;
}

// The head as the single pass writes it, the new handles after `lastHandle` and the
// seed kept above `newHandles` of them; `tracker`, where given, sees every pair.
std::optional<ConversionError> PartedConversion::writeHead(ByteSink& out, std::uint64_t lastHandle,
                                                           std::uint64_t newHandles, HandleTracker* tracker,
                                                           ConversionStats& stats,
                                                           SectionPasses::SeedWritten* seed) {
    RangeSource source(fd_, 0, bodyFrom_);
    PairReader reader(source);
    PairWriter writer(out);
    SectionPasses head(reader, &writer, settings_, fileName_);
    head.setTracker(tracker);
    head.setLastHandle(lastHandle);
    if (newHandles > 0) head.setHandleSeed(lastHandle + newHandles);
    if (!head.runHead()) return head.error();
    addStats(stats, head.stats());
    if (seed) *seed = head.seedWritten();
    return std::nullopt;
}

std::optional<ConversionError> PartedConversion::writeTail(ByteSink& out, HandleTracker* tracker,
                                                           ConversionStats& stats) {
    RangeSource source(fd_, tailFrom_, size_);
    PairReader reader(source);
    reader.resumeAfter(tailLines_);
    PairWriter writer(out);
    SectionPasses tail(reader, &writer, settings_, fileName_);
    tail.setTracker(tracker);
    if (!tail.runTail()) return tail.error();
    addStats(stats, tail.stats());
    return std::nullopt;
}

}  // namespace talvor
