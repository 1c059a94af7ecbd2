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
                                               ConversionStats* stats = nullptr,
                                               const ContourPlan* contours = nullptr, RunObserver* observer = nullptr);

// The passes before writing: contours joined where the settings ask for it (holes
// found on `threads` threads), then the handle scan. `in` is back at the top afterwards.
std::optional<ConversionError> planConversion(PairReader& in, const BridgeSettings& settings,
                                              std::string_view fileName, HandlePlan& plan,
                                              std::optional<ContourPlan>& contours, unsigned threads = 1);

// Both passes between streams: what the tests and the fuzzer drive.
std::optional<ConversionError> convertDxf(ByteSource& in, ByteSink& out, const BridgeSettings& settings,
                                          std::string_view fileName, ConversionStats* stats = nullptr,
                                          RunObserver* observer = nullptr);

}  // namespace talvor
