#pragma once

#include <optional>
#include <string_view>

#include "bridge_settings.h"
#include "byte_io.h"
#include "conversion_error.h"
#include "handle_scan.h"
#include "pair_stream.h"
#include "section_passes.h"

namespace talvor {

// The writing pass, once scanMaxHandle has planned the handles. `in` starts at the top.
std::optional<ConversionError> writeConversion(PairReader& in, PairWriter& out, const BridgeSettings& settings,
                                               const HandlePlan& plan, std::string_view fileName,
                                               ConversionStats* stats = nullptr);

// Both passes between streams: what the tests and the fuzzer drive.
std::optional<ConversionError> convertDxf(ByteSource& in, ByteSink& out, const BridgeSettings& settings,
                                          std::string_view fileName, ConversionStats* stats = nullptr);

}  // namespace talvor
