#include "conversion.h"

namespace talvor {

std::optional<ConversionError> writeConversion(PairReader& in, PairWriter& out, const BridgeSettings& settings,
                                               const HandlePlan& plan, std::string_view fileName,
                                               ConversionStats* stats, const ContourPlan* contours,
                                               RunObserver* observer) {
    SectionPasses passes(in, &out, settings, fileName);
    passes.setContourPlan(contours);
    passes.setObserver(observer);
    passes.setBlocks(&plan.blocks);
    passes.setLastHandle(plan.highest);
    // The seed is set only when the plan adds handles.
    if (plan.newHandles > 0) passes.setHandleSeed(plan.lastNewHandle());
    if (!passes.run()) return passes.error();
    // On an error the caller's statistics stay untouched.
    if (stats) *stats = passes.stats();
    return std::nullopt;
}

std::optional<ConversionError> planConversion(PairReader& in, const BridgeSettings& settings,
                                              std::string_view fileName, HandlePlan& plan,
                                              std::optional<ContourPlan>& contours, unsigned threads) {
    if (settings.blocks) {
        plan.blocks = placedBlocks(in);
        if (!in.restart()) return ConversionError{ErrorKind::CannotReadInput, std::string(fileName), 0, {}};
    }
    if (settings.plansContours()) {
        if (auto error = planContours(in, settings, fileName, contours, nullptr, &plan.blocks, threads)) return error;
    }
    if (auto error = scanMaxHandle(in, settings, fileName, plan, contours ? &*contours : nullptr)) return error;
    if (!in.restart()) return ConversionError{ErrorKind::CannotReadInput, std::string(fileName), 0, {}};
    return std::nullopt;
}

std::optional<ConversionError> convertDxf(ByteSource& in, ByteSink& out, const BridgeSettings& settings,
                                          std::string_view fileName, ConversionStats* stats, RunObserver* observer) {
    PairReader reader(in);
    HandlePlan plan;
    std::optional<ContourPlan> contours;
    if (auto error = planConversion(reader, settings, fileName, plan, contours)) {
        if (error->kind == ErrorKind::CannotReadInput && error->detail.empty()) error->detail = in.errorText();
        return error;
    }
    PairWriter writer(out);
    return writeConversion(reader, writer, settings, plan, fileName, stats, contours ? &*contours : nullptr, observer);
}

}  // namespace talvor
