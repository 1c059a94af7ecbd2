#pragma once

#include <optional>
#include <string>

#include "conversion_error.h"

namespace talvor {

// An OUTPUT that exists as a regular file nobody may write to is not replaced
// unless asked, as cp refuses without -f: a user who made a file read-only meant
// something by it. Nullopt where it may be written (or is to be made).
std::optional<ConversionError> readOnlyOutput(const std::string& output, bool force);

}  // namespace talvor
