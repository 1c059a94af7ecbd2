#include "preview_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "run_warnings.h"
#include "settings_json.h"
#include "settings_summary.h"

namespace talvor {
namespace {

constexpr double kMargin = 20;
constexpr double kLegendLine = 18;
// Past this many layers the rest share one group: each layer holds a temporary file.
constexpr std::size_t kMaxLayers = 256;

// Text for XML: the five special characters escaped, bytes that are not UTF-8 as '?'.
std::string xmlText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The top bits of the first byte tell the length of the sequence, and 0 marks a byte that
        // cannot start one. For the bytes C3 A9, C3 >> 5 is 6, so two bytes are expected, and A9
        // >> 6 is 2, so the pair is kept as it is.
        const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(text[i + k]) >> 6) == 2;
        if (!valid || (c < 0x20 && c != '\t')) {
            out += '?';
            // One byte only, so that a good character right after a broken one is still read.
            ++i;
            continue;
        }
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out.append(text.substr(i, static_cast<std::size_t>(length)));
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

char styleOf(EntityFate fate) {
    switch (fate) {
        case EntityFate::Bridged: return 'b';
        case EntityFate::NoBridge: return 's';
        case EntityFate::NotChosen:
        case EntityFate::BlockNotBridged: return 'n';
        case EntityFate::NonCut: return 'o';
        default: return 'h';
    }
}

std::string fixed(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

bool writeText(ByteSink& out, std::string_view text) { return out.write(text.data(), text.size()); }

}  // namespace

// The bounds start inside out, from plus to minus infinity: the first finite point sets all four,
// and finish can tell when there was none.
PreviewWriter::PreviewWriter(std::string_view input, const BridgeSettings& settings, bool all)
    : input_(input),
      all_(all),
      settings_(settings),
      minX_(std::numeric_limits<double>::infinity()),
      minY_(minX_),
      maxX_(-minX_),
      maxY_(-minX_) {}

PreviewWriter::~PreviewWriter() {
    for (auto& [name, layer] : layers_) {
        // Closing a file made by tmpfile also removes it.
        if (layer.file) std::fclose(layer.file);
    }
}

PreviewWriter::Layer& PreviewWriter::layer(std::string_view name) {
    const auto found = layers_.find(name);
    if (found != layers_.end()) return found->second;
    constexpr std::string_view kMoreLayers = "(more layers)";
    if (layers_.size() >= kMaxLayers && name != kMoreLayers) return layer(kMoreLayers);
    Layer& added = layers_[std::string(name)];
    added.name = name;
    added.file = std::tmpfile();
    if (!added.file) failed_ = true;
    return added;
}

void PreviewWriter::extend(Vec2 p) {
    // A single infinite or NaN coordinate would spoil the scale of the whole picture.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    minX_ = std::min(minX_, p.x);
    minY_ = std::min(minY_, p.y);
    maxX_ = std::max(maxX_, p.x);
    maxY_ = std::max(maxY_, p.y);
}

// A record an entity: its style, the counts of its points and gaps, then the
// points and the bridges' middles, as raw doubles.
namespace {

// By part size, the styles of parts of no class and of classes 1 to 5.
constexpr char kClassStyles[] = {'w', 'p', 'q', 'r', 't', 'u'};
constexpr const char* kClassColours[] = {"blue", "green", "orange", "purple", "teal", "brown"};

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Every number a record of it would hold is one: what is not is not drawn.
bool drawable(const EntityReport& report) {
    const auto finitePoints = [](const auto& list, auto point) {
        return std::all_of(list.begin(), list.end(), [&](const auto& x) { return finite(point(x)); });
    };
    if (!finitePoints(report.outline, [](Vec2 p) { return p; })) return false;
    if (!finitePoints(report.bridges, [](const BridgePlace& b) { return b.point; })) return false;
    if (!report.drawing) return true;
    return finite(report.drawing->from) && std::all_of(report.drawing->steps.begin(), report.drawing->steps.end(),
                                                        [](const DrawStep& s) {
                                                            return finite(s.to) && std::isfinite(s.rx) &&
                                                                   std::isfinite(s.ry) && std::isfinite(s.rotation);
                                                        });
}

}  // namespace

void PreviewWriter::entity(const EntityReport& report) {
    if (report.outline.empty() || !drawable(report)) return;
    const std::string name = report.block.empty() ? std::string(report.layer)
                                                  : std::string(report.block) + " / " + std::string(report.layer);
    Layer& to = layer(name);
    if (!to.file) return;
    // A drawn entity's style is upper case, and its record holds its steps instead of points.
    // An entity of a contour held elsewhere is drawn as bridged: what matters at
    // the machine is whether the part is held, as the studio draws it.
    const EntityFate shown = report.contourHeld && report.fate == EntityFate::NoBridge ? EntityFate::Bridged : report.fate;
    // A part that would fall free is drawn in a colour of its own, whatever else
    // it is; by part size, a part in its class's colour.
    const char base = report.falls && report.closed        ? 'g'
                      : report.falls                       ? 'f'
                      : report.part && !report.part->hole ? kClassStyles[static_cast<std::size_t>(report.part->sizeClass)]
                                                           : styleOf(shown);
    const char style = static_cast<char>(report.drawing ? base - 'a' + 'A' : base);
    // Bridges placed by hand are told by the top bit of their count.
    const bool byHand = !report.bridges.empty() && report.bridges.front().byHand;
    const std::uint32_t counts[2] = {static_cast<std::uint32_t>(report.drawing ? 0 : report.outline.size()),
                                     static_cast<std::uint32_t>(report.bridges.size()) | (byHand ? kByHand : 0)};
    if (byHand) handBridges_ += report.bridges.size();
    std::fwrite(&style, 1, 1, to.file);
    std::fwrite(counts, sizeof counts, 1, to.file);
    for (Vec2 p : report.outline) extend(p);
    if (report.drawing) {
        const auto steps = static_cast<std::uint32_t>(report.drawing->steps.size());
        std::fwrite(&report.drawing->from, sizeof(Vec2), 1, to.file);
        std::fwrite(&steps, sizeof steps, 1, to.file);
        std::fwrite(report.drawing->steps.data(), sizeof(DrawStep), steps, to.file);
    } else {
        std::fwrite(report.outline.data(), sizeof(Vec2), report.outline.size(), to.file);
    }
    for (const BridgePlace& b : report.bridges) std::fwrite(&b.point, sizeof b.point, 1, to.file);
    points_ += report.outline.size();
}

namespace {

// Every digit a double has: the test maps drawing units to pixels from these.
std::string exact(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::vector<std::string> legendLines(std::string_view input, const BridgeSettings& settings,
                                     const ConversionStats& stats, const std::vector<std::string>& warnings,
                                     bool byHand) {
    std::vector<std::string> legend{std::string(input) + " (drawing units: " + unitsText(stats.units) + ")"};
    std::string line;
    for (const auto& [name, value] : describeSettings(settings)) line += (line.empty() ? "" : "; ") + name + " " + value;
    legend.push_back(line);
    std::uint64_t bridged = 0;
    for (std::uint64_t n : stats.bridged) bridged += n;
    legend.push_back(counted(bridged, "entity", "entities") + " bridged (" + perKind(stats.bridged) + "), " +
                     counted(stats.bridgesMade, "bridge", "bridges") + "; " +
                     counted(stats.holesSkipped, "hole", "holes") + " left free; " +
                     counted(stats.bridgesLeftOut, "bridge", "bridges") + " left out at corners");
    legend.push_back("black: bridged; blue: no bridge; grey dashed: left out by a rule; light grey: a kind not chosen; "
                     "red circle: a bridge" + std::string(byHand ? "; violet square: a bridge placed by hand" : "") +
                     std::string(stats.falls.total() > 0 ? "; crimson (filled where closed): a part that would fall free" : ""));
    if (settings.bySize()) {
        std::string classes = "by part size:";
        for (std::size_t k = 0; k < settings.sizes.size(); ++k) {
            classes += std::string(k == 0 ? " " : "; ") + kClassColours[k + 1] + ": class " + std::to_string(k + 1) +
                       " (" + sizeClassesText({settings.sizes[k]}) + ")";
        }
        legend.push_back(classes + (settings.sizes.empty() ? " " : "; ") + kClassColours[0] + ": a part of no class");
    }
    for (const std::string& w : warnings) legend.push_back("warning: " + w);
    return legend;
}

constexpr std::string_view kStyle =
    "<style>.b{stroke:#000}.s{stroke:#1f6fd1}.h{stroke:#999;stroke-dasharray:6 4}.n{stroke:#aaa}"
    ".o{stroke:#ccc;stroke-width:3;stroke-linecap:round}.m{fill:none;stroke:#e00000;stroke-width:2}"
    ".k{fill:none;stroke:#8a2be2;stroke-width:2.5}.f{stroke:#d0006f;stroke-width:2.5}"
    ".g{stroke:#d0006f;stroke-width:2.5;fill:#d0006f;fill-opacity:0.25}"
    ".w{stroke:#1f6fd1}.p{stroke:#0a8f3c}.q{stroke:#e07b00}.r{stroke:#7b3fb5}.t{stroke:#0097a7}.u{stroke:#8d6e63}"
    "path{fill:none;stroke-width:1.2}text{font-family:sans-serif;font-size:13px}</style>\n";

}  // namespace

bool PreviewWriter::finish(ByteSink& out, const ConversionStats& stats, const std::vector<std::string>& warnings) {
    const bool empty = !(maxX_ >= minX_);
    if (empty) minX_ = minY_ = maxX_ = maxY_ = 0;
    const double spanX = std::max(maxX_ - minX_, 1e-300), spanY = std::max(maxY_ - minY_, 1e-300);
    const double scale = empty ? 1 : (kWidth - 2 * kMargin) / std::max(spanX, spanY);
    const std::vector<std::string> legend = legendLines(input_, settings_, stats, warnings, handBridges_ > 0);
    const double top = kMargin + kLegendLine * static_cast<double>(legend.size() + 1);
    const double width = kWidth, height = top + (empty ? 0 : spanY * scale) + kMargin;
    const double mark = std::max(gapWidth(settings_) * scale / 2 + 2, 4.0);

    std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                       "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" width=\"" + fixed(width) +
                       "\" height=\"" + fixed(height) + "\" viewBox=\"0 0 " + fixed(width) + " " + fixed(height) +
                       "\" data-scale=\"" + exact(scale) + "\" data-origin-x=\"" + exact(minX_) + "\" data-origin-y=\"" +
                       exact(maxY_) + "\" data-left=\"" + fixed(kMargin) + "\" data-top=\"" + fixed(top) +
                       "\" data-mark=\"" + fixed(mark) + "\">\n<title>" + xmlText(input_) + "</title>\n" +
                       std::string(kStyle) + "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n<g id=\"legend\">\n";
    for (std::size_t i = 0; i < legend.size(); ++i) {
        head += "<text x=\"" + fixed(kMargin) + "\" y=\"" + fixed(kMargin + kLegendLine * static_cast<double>(i + 1)) +
                "\">" + xmlText(legend[i]) + "</text>\n";
    }
    head += "</g>\n";
    if (!writeText(out, head)) return false;

    view_ = {scale, kMargin, top, minX_, maxY_, points_ < 200000 ? 1 : 0};
    markRadius_ = mark;
    markColumns_ = static_cast<std::size_t>(width / mark) + 1;
    marked_.assign(markColumns_ * (static_cast<std::size_t>(height / mark) + 1), false);
    bool ok = !failed_;
    std::size_t index = 0;
    for (auto& [name, layer] : layers_) ok = ok && drawLayer(out, layer, index++);
    return ok && writeText(out, "</svg>\n");
}

namespace {

// Pixel coordinates as the view's decimals give them, into a path's text.
void appendNumber(std::string& d, double v, int decimals) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, decimals ? "%.1f" : "%.0f", v);
    d.append(text, static_cast<std::size_t>(n));
}

// Path text is written out once it reaches this many characters, so a layer's text in memory does
// not grow with the number of its entities.
constexpr std::size_t kPathChunk = 1 << 16;

}  // namespace

// A drawing's path in pixels. The picture keeps the world's look (Y up), so a
// counter-clockwise arc is drawn counter-clockwise, which SVG, whose Y runs
// down, calls the negative way, and an ellipse's axis turns the other way too.
template <typename ToPixels>
void appendDrawing(std::string& d, const Drawing& drawing, double scale, ToPixels px) {
    constexpr double kDegrees = 180 / 3.14159265358979323846;
    const Vec2 from = px(drawing.from);
    d += 'M' + fixed(from.x) + ' ' + fixed(from.y);
    for (const DrawStep& s : drawing.steps) {
        const Vec2 to = px(s.to);
        if (!s.arc) {
            d += 'L' + fixed(to.x) + ' ' + fixed(to.y);
            continue;
        }
        // Both axes share one scale, so an arc stays an arc and only its radii change: a radius of
        // 2 at a scale of 10 becomes 20.00, and an axis at pi/2 becomes -90.00 degrees.
        d += 'A' + fixed(s.rx * scale) + ' ' + fixed(s.ry * scale) + ' ' + fixed(-s.rotation * kDegrees) + ' ' +
             (s.large ? '1' : '0') + ' ' + (s.counterClockwise ? '0' : '1') + ' ' + fixed(to.x) + ' ' + fixed(to.y);
    }
}

// One group for the layer: a path for each kind of line, a path of rings for the marks.
bool PreviewWriter::drawLayer(ByteSink& out, Layer& layer, std::size_t index) {
    if (!layer.file || std::ferror(layer.file)) return false;
    if (!writeText(out, "<g id=\"layer-" + std::to_string(index) + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" +
                            xmlText(layer.name) + "\">\n")) {
        return false;
    }
    std::map<char, std::string> paths;
    std::string marks, handMarks;
    bool ok = true;
    const auto flush = [&](std::string& d, const char* cls, bool last) {
        if (d.empty() || (!last && d.size() < kPathChunk)) return;
        ok = ok && writeText(out, std::string("<path class=\"") + cls + "\" d=\"" + d + "\"/>\n");
        d.clear();
    };
    const auto px = [&](Vec2 p) {
        return Vec2{view_.left + (p.x - view_.originX) * view_.scale, view_.top + (view_.originY - p.y) * view_.scale};
    };
    const double step = view_.decimals ? 0.5 : 1.0;
    std::rewind(layer.file);
    char style = 0;
    std::uint32_t counts[2];
    std::vector<Vec2> points;
    while (ok && std::fread(&style, 1, 1, layer.file) == 1 && std::fread(counts, sizeof counts, 1, layer.file) == 1) {
        const bool drawn = style >= 'A' && style <= 'Z';
        Drawing drawing;
        if (drawn) {
            std::uint32_t steps = 0;
            if (std::fread(&drawing.from, sizeof(Vec2), 1, layer.file) != 1 ||
                std::fread(&steps, sizeof steps, 1, layer.file) != 1) {
                return false;
            }
            drawing.steps.resize(steps);
            if (std::fread(drawing.steps.data(), sizeof(DrawStep), steps, layer.file) != steps) return false;
            style = static_cast<char>(style - 'A' + 'a');
        }
        const bool byHand = (counts[1] & kByHand) != 0;
        counts[1] &= ~kByHand;
        points.resize(counts[0] + counts[1]);
        if (std::fread(points.data(), sizeof(Vec2), points.size(), layer.file) != points.size()) return false;
        std::string& d = paths[style];
        if (drawn) appendDrawing(d, drawing, view_.scale, px);
        Vec2 last{};
        for (std::uint32_t k = 0; k < counts[0]; ++k) {
            const Vec2 p = px(points[k]);
            // What is smaller than the path's resolution is left out, but never an end.
            if (k > 0 && k + 1 < counts[0] && std::abs(p.x - last.x) < step && std::abs(p.y - last.y) < step) continue;
            if (k > 0 && std::abs(p.x - last.x) < step / 2 && std::abs(p.y - last.y) < step / 2) continue;
            // A point alone is a dot: a round cap on a line of no length.
            if (counts[0] == 1) {
                d += 'M';
                appendNumber(d, p.x, view_.decimals);
                d += ' ';
                appendNumber(d, p.y, view_.decimals);
                d += "h0";
                break;
            }
            d += k == 0 ? 'M' : 'L';
            appendNumber(d, p.x, view_.decimals);
            d += ' ';
            appendNumber(d, p.y, view_.decimals);
            last = p;
        }
        for (std::uint32_t k = counts[0]; k < counts[0] + counts[1]; ++k) {
            const Vec2 p = px(points[k]);
            const auto column = static_cast<std::size_t>(std::max(0.0, p.x / markRadius_));
            const std::size_t cell = static_cast<std::size_t>(std::max(0.0, p.y / markRadius_)) * markColumns_ + column;
            // Only a dense drawing's marks are thinned: there they would hide each other anyway.
            if (view_.decimals == 0 && column < markColumns_ && cell < marked_.size()) {
                if (marked_[cell]) continue;
                marked_[cell] = true;
            }
            if (byHand) {
                // A square around it: the user's, told apart from the rule's rings.
                handMarks += 'M';
                appendNumber(handMarks, p.x - markRadius_, 1);
                handMarks += ' ';
                appendNumber(handMarks, p.y - markRadius_, 1);
                handMarks += "h" + fixed(2 * markRadius_) + "v" + fixed(2 * markRadius_) + "h" + fixed(-2 * markRadius_) + "z";
                flush(handMarks, "k", false);
                continue;
            }
            // A ring: two half circles from its left to its right and back.
            marks += 'M';
            appendNumber(marks, p.x - markRadius_, 1);
            marks += ' ';
            appendNumber(marks, p.y, 1);
            marks += "a" + fixed(markRadius_) + " " + fixed(markRadius_) + " 0 1 0 " + fixed(2 * markRadius_) + " 0a" +
                     fixed(markRadius_) + " " + fixed(markRadius_) + " 0 1 0 " + fixed(-2 * markRadius_) + " 0";
            flush(marks, "m", false);
        }
        flush(d, std::string(1, style).c_str(), false);
    }
    for (auto& [cls, d] : paths) flush(d, std::string(1, cls).c_str(), true);
    flush(marks, "m", true);
    flush(handMarks, "k", true);
    return ok && writeText(out, "</g>\n");
}

}  // namespace talvor
