#include "length_texts.h"

#include <charconv>
#include <cmath>

#include "number_text.h"

namespace talvor {

std::string readableNumber(double value) {
    char text[kNumberTextSize];
    for (int digits = 1; digits < 17; ++digits) {
        const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits).ptr;
        const std::optional<double> back = parseNumber(std::string_view(text, static_cast<std::size_t>(end - text)));
        if (back && std::abs(*back - value) <= 1e-12 * std::abs(value)) {
            // The shortest form of the rounded value: "50.8", not "50.800000".
            return std::string(text, formatNumber(*back, text));
        }
    }
    return std::string(text, formatNumber(value, text));
}

namespace {

void scale(std::string& text, double factor) {
    const std::optional<double> value = parseNumber(text);
    if (!value) return;
    const double product = *value * factor;
    if (std::isfinite(product)) text = readableNumber(product);
}

}  // namespace

OptionTexts lengthsTimes(const OptionTexts& texts, double factor) {
    OptionTexts out = texts;
    scale(out.bridge.width, factor);
    for (std::string& threshold : out.bridge.thresholds) scale(threshold, factor);
    scale(out.bridge.edge, factor);
    scale(out.bridge.kerf, factor);
    for (std::string* length : {&out.joinTolerance, &out.spacing, &out.minLength, &out.cornerClearance}) {
        scale(*length, factor);
    }
    // A class's box and width are lengths, its area a length squared.
    for (std::string* classes : {&out.sizes, &out.holeSizes}) {
        std::string why;
        const auto read = parseSizeClasses(*classes, why);
        if (!read || read->empty()) continue;
        std::string text;
        for (const SizeClass& c : *read) {
            if (!text.empty()) text += ',';
            text += c.area > 0 ? readableNumber(c.area * factor * factor)
                               : readableNumber(c.width * factor) + "x" + readableNumber(c.height * factor);
            text += ":" + std::to_string(c.bridges);
            if (c.bridgeWidth > 0) text += "@" + readableNumber(c.bridgeWidth * factor);
        }
        *classes = text;
    }
    return out;
}

}  // namespace talvor
