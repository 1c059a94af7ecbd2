#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bridge_settings.h"
#include "byte_io.h"
#include "conversion_error.h"
#include "conversion_stats.h"
#include "handle_tracker.h"
#include "one_pass_conversion.h"

namespace talvor {

struct PartRun;  // what one part's pass found
class ReportWriter;
class ContourCollector;
class ContourPlan;
class HoleFinder;

// A drawing converted in parts on worker threads, with the bytes a single pass
// writes. The ENTITIES section is cut into parts that each start with an
// entity (a POLYLINE with its vertices is one); each part is read once to count
// its new handles and find its highest, then written with the handles the
// parts before it leave, while the head and the tail go as the single pass
// takes them. Where the header's seed gives the highest handle, the parts are
// written at once instead, each numbering its new handles from 1 until the
// parts before it are written. Anything out of the ordinary (a fault, no end of
// the section, a pair too long for a part's buffer) sends the drawing back to
// the single pass, which finds the same fault at the same line.
class PartedConversion {
public:
    // Told the bytes done of a total; false stops the run.
    using KeepGoing = std::function<bool(std::uint64_t done, std::uint64_t total)>;

    // Part sizes are rounded to whole bytes of the file; `threads` 0: the cores.
    PartedConversion(int fd, std::uint64_t size, const BridgeSettings& settings, std::string fileName,
                     unsigned threads, std::size_t partSize);

    // Only settings whose decisions stay within an entity, or that a plan of the
    // whole drawing made first decides (contours, holes), can be cut into parts:
    // bridging blocks, or lengths in another unit than the drawing's, cannot.
    static bool suits(const BridgeSettings& settings);

    // Reads the drawing and plans its parts; false when it is to be converted
    // whole. `keepGoing` is told the bytes read and may stop the reading.
    bool plan(const KeepGoing& keepGoing) { return prepare() && count(keepGoing); }
    // The first half of plan(): the head found and the body cut into parts.
    bool prepare();
    // The second: each part read to count its new handles.
    bool count(const KeepGoing& keepGoing);

    // Where the header's seed gives the highest handle, a prepared drawing can be
    // written without counting first: see one_pass_conversion.h.
    bool hasGuess() const { return guess_.has_value(); }
    enum class OnGuess {
        Written,     // done, or `fault` says why not (a stop)
        WriteAgain,  // the guess was wrong: the drawing is now planned, for write() into an output begun anew
        Unwritten,   // to be counted and written as usual
    };
    // Writes the prepared drawing on the guess into `mappableFd`, the file `out` writes to.
    OnGuess writeOnGuess(ByteSink& out, int mappableFd, ConversionStats& stats, const KeepGoing& keepGoing,
                         std::optional<ConversionError>& fault);
    // Writes the planned drawing to `out`; a fault is the output's, or a stop.
    // With `mappableFd`, the file `out` writes to, the parts are copied into it
    // on their workers; -1 writes them in order through `out`.
    std::optional<ConversionError> write(ByteSink& out, int mappableFd, ConversionStats& stats,
                                         const KeepGoing& keepGoing);

    std::size_t parts() const { return parts_.size(); }
    // write() also hands each part's entities to `report`, in the parts' order.
    void setReport(ReportWriter* report) { report_ = report; }
    // The contours' first pass over a prepared drawing, in parts: what joining
    // needs of each entity into `collector`, in the drawing's order (its starts
    // kept), and the units its header names. False where the single pass is to
    // decide (a part read otherwise than it would read it).
    bool collect(ContourCollector& collector, int& units);
    // The hole finder fed the edges of the plan's closed contours in parts, each
    // into a tally of its own, taken together once every part is read; false,
    // with nothing fed, where a part reads otherwise than the single pass would.
    bool feedHoles(HoleFinder& finder, const ContourPlan& plan);
    // Contours joined, holes found: the drawing's plan, made with its entities' starts.
    void setContourPlan(const ContourPlan* plan) { plan_ = plan; }
    // Whether plan() ended because it was told to stop.
    bool stopped() const { return stopped_; }

private:
    struct Part {
        std::uint64_t from = 0, to = 0;  // bytes of the file
        std::uint64_t linesBefore = 0;
        std::uint64_t newHandles = 0;
    };
    bool findHead();
    // The lines before part k that its reader counts on from: the head's before the
    // first; a later part's are known only once those before it are read.
    std::uint64_t firstLine(std::size_t k) const { return k == 0 ? bodyLines_ : 0; }
    bool sharesBridging() const;
    bool cutParts();
    bool notePart(std::size_t k, const PartRun& run, std::uint64_t& lines, std::uint64_t& highest);
    bool scanParts(const KeepGoing& keepGoing);
    bool scanTail();
    std::optional<ConversionError> writeHead(ByteSink& out, std::uint64_t lastHandle, std::uint64_t newHandles,
                                             HandleTracker* tracker, ConversionStats& stats,
                                             SectionPasses::SeedWritten* seed = nullptr);
    std::optional<ConversionError> writeTail(ByteSink& out, HandleTracker* tracker, ConversionStats& stats);
    PartRun writePart(std::size_t k, std::uint64_t lastHandle);
    std::optional<ConversionError> takePart(const PartRun& run, ConversionStats& stats,
                                            const KeepGoing& keepGoing) const;
    std::optional<ConversionError> writePartsInOrder(ByteSink& out, const std::vector<std::uint64_t>& lastHandles,
                                                     ConversionStats& stats, const KeepGoing& keepGoing);
    std::optional<ConversionError> writePartsInPlace(ByteSink& out, int fd,
                                                     const std::vector<std::uint64_t>& lastHandles,
                                                     ConversionStats& stats, const KeepGoing& keepGoing);

    // The parts' output buffers, used again: a fresh one for each part costs
    // the system more than writing into it.
    class Buffers {
    public:
        std::string take() {
            const std::lock_guard lock(mutex_);
            if (free_.empty()) return {};
            std::string buffer = std::move(free_.back());
            free_.pop_back();
            return buffer;
        }
        void give(std::string buffer) {
            const std::lock_guard lock(mutex_);
            free_.push_back(std::move(buffer));
        }

    private:
        std::mutex mutex_;
        std::vector<std::string> free_;
    };

    int fd_;
    std::uint64_t size_;
    const BridgeSettings& settings_;
    std::string fileName_;
    unsigned threads_;
    std::size_t partSize_;
    std::uint64_t bodyFrom_ = 0, bodyLines_ = 0;  // where the ENTITIES section's entities start
    std::uint64_t tailFrom_ = 0, tailLines_ = 0;  // after its ENDSEC
    std::uint64_t highest_ = 0;
    int units_ = -1;  // the header's
    std::optional<HandleGuess> guess_;
    std::vector<Part> parts_;
    bool stopped_ = false;
    Buffers buffers_;
    ReportWriter* report_ = nullptr;
    const ContourPlan* plan_ = nullptr;
};

}  // namespace talvor
