#include "size_classes.h"

#include <algorithm>
#include <charconv>
#include <cmath>


namespace talvor {

bool SizeClass::fits(double boxWidth, double boxHeight, double partArea) const {
    if (area > 0) return partArea <= area;
    return std::min(boxWidth, boxHeight) <= std::min(width, height) &&
           std::max(boxWidth, boxHeight) <= std::max(width, height);
}

namespace {

std::optional<double> positive(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || !(value > 0)) return std::nullopt;
    return value;
}

std::optional<SizeClass> parseClass(std::string_view text, std::string& why) {
    const auto bad = [&](std::string_view what) {
        why = "\"" + std::string(text) + "\" is no size class: " + std::string(what) +
              " (WxH:N or AREA:N, N from 0 to 4, optionally @WIDTH)";
        return std::nullopt;
    };
    SizeClass c;
    const std::size_t at = text.find('@');
    if (at != std::string_view::npos) {
        const auto width = positive(text.substr(at + 1));
        if (!width) return bad("its bridge width is no length above 0");
        c.bridgeWidth = *width;
        text = text.substr(0, at);
    }
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return bad("no bridge count");
    const std::string_view count = text.substr(colon + 1), size = text.substr(0, colon);
    if (count.size() != 1 || count[0] < '0' || count[0] > '4') return bad("its bridge count is not 0 to 4");
    c.bridges = count[0] - '0';
    const std::size_t x = size.find_first_of("xX");
    if (x == std::string_view::npos) {
        const auto area = positive(size);
        if (!area) return bad("its area is no number above 0");
        c.area = *area;
    } else {
        const auto w = positive(size.substr(0, x)), h = positive(size.substr(x + 1));
        if (!w || !h) return bad("its box is not two lengths above 0");
        c.width = *w;
        c.height = *h;
    }
    return c;
}

}  // namespace

std::optional<std::vector<SizeClass>> parseSizeClasses(std::string_view text, std::string& why) {
    std::vector<SizeClass> classes;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return classes;
    for (;;) {
        const std::size_t comma = text.find(',');
        std::string_view one = text.substr(0, comma);
        while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
        const auto c = parseClass(one, why);
        if (!c) return std::nullopt;
        classes.push_back(*c);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (classes.size() > kMaxSizeClasses) {
        why = std::to_string(classes.size()) + " size classes: at most 5";
        return std::nullopt;
    }
    return classes;
}

const SizeClass* classOf(const std::vector<SizeClass>& classes, double boxWidth, double boxHeight, double area) {
    for (const SizeClass& c : classes) {
        if (c.fits(boxWidth, boxHeight, area)) return &c;
    }
    return nullptr;
}

std::vector<SizeClass> scaledClasses(std::vector<SizeClass> classes, double scale) {
    for (SizeClass& c : classes) {
        c.width /= scale;
        c.height /= scale;
        c.area /= scale * scale;
        c.bridgeWidth /= scale;
    }
    return classes;
}

}  // namespace talvor
