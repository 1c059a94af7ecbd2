#include "handle_scan.h"

#include "gap_resolution.h"
#include "handle_tracker.h"
#include "hole_pass.h"
#include "section_passes.h"

namespace talvor {

std::optional<ConversionError> scanMaxHandle(PairReader& in, const BridgeSettings& settings,
                                             std::string_view fileName, HandlePlan& plan,
                                             const ContourPlan* contours) {
    HandleTracker tracker;
    SectionPasses passes(in, nullptr, settings, fileName);
    passes.setTracker(&tracker);
    passes.setContourPlan(contours);
    passes.setBlocks(&plan.blocks);
    if (!passes.run()) return passes.error();
    plan.highest = tracker.highest();
    // No starting handle was set, so the last handle given is also the count; convertInOnePass
    // sets one and subtracts it.
    plan.newHandles = passes.lastHandle();
    if (!plan.hasRoom()) {
        return ConversionError{ErrorKind::HandleTooLarge, std::string(fileName), 0,
                               "no room above the highest handle for the new segments"};
    }
    return std::nullopt;
}

namespace {

// A pass over the closed contours' edges, to tell which contours lie inside others.
std::optional<ConversionError> findHoles(PairReader& in, const BridgeSettings& settings, std::string_view fileName,
                                         ContourPlan& plan, const PlacedBlocks* blocks, unsigned threads,
                                         const HoleFeed& feed) {
    HoleFinder finder(plan.takeProbes());
    plan.markQuiet(finder, threads);
    HolePass holes(finder, threads);
    for (const ContourPlan::Seam& seam : plan.takeSeams()) {
        if (plan.feedsHoles(seam.contour)) holes.line(seam.from, seam.to, plan.layerOf(seam.contour), seam.contour);
    }
    if (!feed || !feed(finder, plan)) {
        SectionPasses passes(in, nullptr, settings, fileName);
        passes.setContourPlan(&plan);
        passes.setBlocks(blocks);
        passes.setHolePass(&holes);
        if (!passes.run()) return passes.error();
        if (!in.restart()) return ConversionError{ErrorKind::CannotReadInput, std::string(fileName), 0, {}};
    }
    holes.finish();
    plan.markHoles(finder.holes());
    return std::nullopt;
}

}  // namespace

std::optional<ConversionError> planContours(PairReader& in, const BridgeSettings& settings,
                                            std::string_view fileName, std::optional<ContourPlan>& plan,
                                            std::size_t* memory, const PlacedBlocks* blocks, unsigned threads) {
    ContourCollector collector;
    if (settings.handEdits || settings.tellsContours) collector.identify();
    SectionPasses passes(in, nullptr, settings, fileName);
    passes.setCollector(&collector);
    passes.setBlocks(blocks);
    if (!passes.run()) return passes.error();
    if (!in.restart()) return ConversionError{ErrorKind::CannotReadInput, std::string(fileName), 0, {}};
    return planCollected(in, settings, fileName, collector, passes.stats().units, plan, memory, blocks, threads);
}

std::optional<ConversionError> planCollected(PairReader& in, const BridgeSettings& settings, std::string_view fileName,
                                             ContourCollector& collector, int units, std::optional<ContourPlan>& plan,
                                             std::size_t* memory, const PlacedBlocks* blocks, unsigned threads,
                                             const HoleFeed& feed) {
    const BridgeSettings inDrawing = inDrawingUnits(settings, units);
    const double tolerance = inDrawing.joinTolerance > 0 ? inDrawing.joinTolerance : 1e-6 * collector.extent();
    // Contours' gaps narrower than the drawing's coordinates resolve would be
    // taken for rounding and cut as no gap at all, yet counted.
    if (!gapResolves(inDrawing, collector.extent())) {
        return ConversionError{ErrorKind::GapTooNarrow, std::string(fileName), 0,
                               narrowGapDetail(inDrawing, collector.extent())};
    }
    plan.emplace(collector, inDrawing, tolerance, threads);
    plan->setStarts(collector.takeStarts());
    if (memory) *memory = collector.bytes() + plan->bytes();
    if (!plan->editFault().empty()) {
        // The plan is what to mend, where the plan came from a file.
        const std::string& planFile = settings.handEdits ? settings.handEdits->planFile : std::string();
        return planFile.empty() ? ConversionError{ErrorKind::BadPlan, std::string(fileName), 0, plan->editFault()}
                                : ConversionError{ErrorKind::BadPlan, planFile, plan->editFaultLine(),
                                                  plan->editFault() + " in " + std::string(fileName)};
    }
    if (settings.handEdits && settings.handEdits->strict && !plan->unmatchedEdits().empty()) {
        const std::string& planFile = settings.handEdits->planFile;
        return ConversionError{ErrorKind::BadPlan, planFile.empty() ? std::string(fileName) : planFile, 0,
                               "the edit of " + nameOf(plan->unmatchedEdits().front()) + " matches no contour of " +
                                   std::string(fileName) + " (--strict-plan)"};
    }
    if (settings.findsHoles()) {
        if (auto error = findHoles(in, settings, fileName, *plan, blocks, threads, feed)) return error;
    }
    if (settings.tellsContours) plan->tellByRule(collector);
    return std::nullopt;
}

}  // namespace talvor
