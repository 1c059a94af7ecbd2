#pragma once

#include "option_texts.h"

namespace talvor {

// The texts with every length that reads as a number multiplied by `factor`
// (25.4 from inches to millimetres), as few digits as keep it within a
// millionth of a millionth of the exact product: the bridges stay as they were,
// and the fields stay readable. Texts that are no number are kept as typed.
OptionTexts lengthsTimes(const OptionTexts& texts, double factor);

// `value` in as few significant digits as keep it within a millionth of a
// millionth of itself, in the form formatNumber writes.
std::string readableNumber(double value);

}  // namespace talvor
