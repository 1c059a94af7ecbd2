/*
 * Converts a DXF stream in two passes over one reader: the first plans the handles, the second
 * writes the output from that plan. The input is therefore read twice and has to be able to start
 * over.
 */
#include "conversion.h"

namespace talvor {

std::optional<ConversionError> writeConversion(PairReader& in, PairWriter& out, const BridgeSettings& settings,
                                               const HandlePlan& plan, std::string_view fileName,
                                               ConversionStats* stats) {
    SectionPasses passes(in, &out, settings, fileName);
    passes.setLastHandle(plan.highest);
    if (plan.newHandles > 0) passes.setHandleSeed(plan.lastNewHandle());
    if (!passes.run()) return passes.error();
    // Reached only after a run that succeeded, so on an error the caller's stats keep the values
    // they had.
    if (stats) *stats = passes.stats();
    return std::nullopt;
}

std::optional<ConversionError> convertDxf(ByteSource& in, ByteSink& out, const BridgeSettings& settings,
                                          std::string_view fileName, ConversionStats* stats) {
    PairReader reader(in);
    HandlePlan plan;
    if (auto error = scanMaxHandle(reader, settings, fileName, plan)) return error;
    if (!reader.restart()) {
        return ConversionError{ErrorKind::CannotReadInput, std::string(fileName), 0, in.errorText()};
    }
    PairWriter writer(out);
    return writeConversion(reader, writer, settings, plan, fileName, stats);
}

}  // namespace talvor
