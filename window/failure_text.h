#pragma once

#include <string>

#include "conversion_error.h"

namespace talvor {

// The window's Japanese account of a failed conversion: that the file was not
// converted, which file and line, and why.
std::string conversionFailureText(const ConversionError& error);

}  // namespace talvor
