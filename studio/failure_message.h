#pragma once

#include <QString>

#include "conversion_error.h"

namespace talvor {

// A failed conversion for a message box: what went wrong, in which file and at which line.
QString failureMessage(const ConversionError& error);

}  // namespace talvor
