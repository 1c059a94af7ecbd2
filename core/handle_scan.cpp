/*
 * Runs the section passes over the input with a handle tracker attached, then checks that the new
 * handles fit above the highest one found.
 */
#include "handle_scan.h"

#include <limits>

#include "handle_tracker.h"
#include "section_passes.h"

namespace talvor {

std::optional<ConversionError> scanMaxHandle(PairReader& in, const BridgeSettings& settings,
                                             std::string_view fileName, HandlePlan& plan) {
    HandleTracker tracker;
    SectionPasses passes(in, nullptr, settings, fileName);
    passes.setTracker(&tracker);
    if (!passes.run()) return passes.error();
    plan.highest = tracker.highest();
    plan.newHandles = passes.lastHandle();
    // Compared by subtraction because highest + newHandles could itself wrap around; a highest
    // handle of max - 3 leaves room for exactly three.
    if (plan.highest > std::numeric_limits<std::uint64_t>::max() - plan.newHandles) {
        return ConversionError{ErrorKind::HandleTooLarge, std::string(fileName), 0,
                               "no room above the highest handle for the new segments"};
    }
    return std::nullopt;
}

}  // namespace talvor
