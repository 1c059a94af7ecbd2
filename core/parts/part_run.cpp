#include "part_run.h"

#include <unistd.h>

#include "handle_tracker.h"
#include "run_report.h"
#include "section_passes.h"

namespace talvor {

std::ptrdiff_t RangeSource::read(char* data, std::size_t size) {
    const std::uint64_t length = to_ - from_;
    if (at_ < length) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(size, length - at_));
        const ssize_t got = ::pread(fd_, data, want, static_cast<off_t>(from_ + at_));
        if (got <= 0) return -1;  // a file that shrank under the run: the single pass will say so
        at_ += static_cast<std::uint64_t>(got);
        return got;
    }
    const std::uint64_t into = at_ - length;
    if (into >= suffix_.size()) return 0;
    const std::size_t n = std::min<std::size_t>(size, suffix_.size() - static_cast<std::size_t>(into));
    std::copy_n(suffix_.data() + into, n, data);
    at_ += n;
    return static_cast<std::ptrdiff_t>(n);
}

void addStats(ConversionStats& into, const ConversionStats& part) {
    into.lineEntities += part.lineEntities;
    into.paperSpaceLines += part.paperSpaceLines;
    into.segmentsWritten += part.segmentsWritten;
    into.piecesWritten += part.piecesWritten;
    into.bridgesMade += part.bridgesMade;
    into.bridgesLeftOut += part.bridgesLeftOut;
    into.bridgesOnSharedCuts += part.bridgesOnSharedCuts;
    into.bridgesOverQuarter += part.bridgesOverQuarter;
    into.openUnbridged += part.openUnbridged;
    into.partsUnbridged += part.partsUnbridged;
    for (std::size_t k = 0; k < into.partsByClass.size(); ++k) into.partsByClass[k] += part.partsByClass[k];
    into.layersSkipped += part.layersSkipped;
    into.handlesAdded += part.handlesAdded;
    into.entitiesCopied += part.entitiesCopied;
    for (std::size_t k = 0; k < into.bridged.size(); ++k) {
        into.bridged[k] += part.bridged[k];
        into.leftAlone[k] += part.leftAlone[k];
        into.refused[k] += part.refused[k];
    }
    if (into.refusedAt == 0 && part.refusedAt != 0) {
        into.refusedAt = part.refusedAt;
        into.refusedKind = part.refusedKind;
        into.refusedWhy = part.refusedWhy;
    }
    // The first of the longest, as one pass meets them.
    if (part.longestCutAt != 0 && (into.longestCutAt == 0 || part.longestCut > into.longestCut)) {
        into.longestCut = part.longestCut;
        into.longestCutAt = part.longestCutAt;
        into.longestCutStart = part.longestCutStart;
    }
    if (part.units >= 0) into.units = part.units;
    into.noEntitiesSection = into.noEntitiesSection || part.noEntitiesSection;
    into.gapWidths.merge(part.gapWidths);
    into.blockCuts.merge(part.blockCuts);
    into.falls.add(part.falls);
    into.linesRead = std::max(into.linesRead, part.linesRead);
}

// Reads one part, with `lastHandle` also writes it. With `ceiling`, a handle
// above it fails the part, and the new handles are numbered from 1 into slots.
PartRun runPart(int fd, const BridgeSettings& settings, const std::string& fileName, std::uint64_t from,
                std::uint64_t to, std::uint64_t linesBefore, std::optional<std::uint64_t> lastHandle,
                std::string buffer, std::optional<std::uint64_t> ceiling, bool report, const ContourPlan* contours) {
    PartRun run;
    PartReader part(fd, from, to, linesBefore);
    PairReader& reader = part.reader();
    MemorySink sink;
    sink.bytes = std::move(buffer);
    sink.bytes.clear();
    std::optional<PairWriter> writer;
    if (lastHandle) {
        sink.bytes.reserve(3 * (to - from) + kSentinel.size());  // bridged LINEs write more than they read
        writer.emplace(sink, kPartWriteBuffer);
    }
    HandleTracker tracker;
    SectionPasses passes(reader, writer ? &*writer : nullptr, settings, fileName);
    if (!lastHandle || ceiling) passes.setTracker(&tracker);
    if (ceiling) tracker.setCeiling(*ceiling);
    if (ceiling && writer) writer->keepSlots(&run.slots);
    passes.setLastHandle(lastHandle.value_or(0));
    if (contours) {
        passes.setContourPlan(contours);
        passes.setFirstEntity(contours->entitiesBefore(from));
    }
    ReportFragment fragment;
    if (report && writer) passes.setObserver(&fragment);
    run.ok = passes.runEntities();
    run.report = fragment.take();
    run.falls = fragment.falls();
    if (!run.ok) return run;
    run.sectionEnds = part.sectionEnds();
    run.endsAt = from + reader.offset();
    run.endLines = reader.linesRead();
    run.newHandles = passes.lastHandle() - lastHandle.value_or(0);
    run.highest = tracker.highest();
    run.sectionStarts = tracker.sawSectionStart();
    run.stats = passes.stats();
    if (lastHandle) {
        run.bytes = std::move(sink.bytes);
        if (!run.sectionEnds) run.bytes.resize(run.bytes.size() - kSentinel.size());
    }
    return run;
}

}  // namespace talvor
