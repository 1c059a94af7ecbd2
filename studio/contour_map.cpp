#include "contour_map.h"

#include <algorithm>
#include <cmath>

namespace talvor {
double ContourMap::alongContour(const EntityReport& report, double at) {
    return report.contourOffset + (report.reversed ? report.length - at : at);
}

void ContourMap::add(const EntityReport& report) {
    if (!report.contour || report.outline.empty() || !std::isfinite(report.length)) return;
    addPiece({report.contourOffset, report.length, report.reversed, 0, 0, std::string(report.handle),
              std::string(report.layer), report.kind, report.outline.front(), report.outline.back()},
             *report.contour, report.contourClosed, report.outline, false);
}

std::optional<ContourMap::BlockPiece> ContourMap::blockPiece(const EntityReport& report) {
    if (!report.contour || report.outline.empty() || !std::isfinite(report.length)) return std::nullopt;
    // The layer as the plan qualifies a block's, so that the contour's identity finds it.
    return BlockPiece{*report.contour,
                      report.contourOffset,
                      report.length,
                      report.reversed,
                      report.contourClosed,
                      std::string(report.handle),
                      "\x01" + std::string(report.block) + "\x01" + std::string(report.layer),
                      report.kind,
                      report.outline.front(),
                      report.outline.back()};
}

void ContourMap::addPlaced(const BlockPiece& p, const std::vector<Vec2>& placed, bool firstCopy) {
    if (placed.empty()) return;
    addPiece({p.offset, p.length, p.reversed, 0, 0, p.handle, p.layer, p.kind, p.start, p.end}, p.contour, p.closed,
             placed, !firstCopy);
}

void ContourMap::addPiece(Piece piece, std::uint32_t c, bool closed, const std::vector<Vec2>& drawn, bool copy) {
    if (contours_.size() <= c) contours_.resize(c + 1);
    Contour& contour = contours_[c];
    piece.first = static_cast<std::uint32_t>(points_.size());
    piece.count = static_cast<std::uint32_t>(drawn.size());
    points_.insert(points_.end(), drawn.begin(), drawn.end());
    if (copy) {
        contour.copies.push_back(std::move(piece));
        return;
    }
    if (!contour.pieces.empty() && contour.pieces.back().offset > piece.offset) contour.sorted = false;
    contour.length += piece.length;
    contour.pieces.push_back(std::move(piece));
    contour.closed = closed;
}

const ContourMap::Contour& ContourMap::contour(std::uint32_t c) const {
    Contour& found = contours_[c];
    if (!found.sorted) {
        std::sort(found.pieces.begin(), found.pieces.end(), [](const Piece& a, const Piece& b) { return a.offset < b.offset; });
        found.sorted = true;
    }
    return found;
}

double ContourMap::alongPiece(const Piece& piece, std::uint32_t k, double t) const {
    // The outline's own length, scaled to the entity's: arcs are drawn as chords.
    double before = 0, total = 0;
    for (std::uint32_t i = 1; i < piece.count; ++i) {
        const double step = distance(points_[piece.first + i - 1], points_[piece.first + i]);
        if (i <= k) before += step;
        if (i == k + 1) before += t * step;
        total += step;
    }
    const double at = total > 0 ? before / total * piece.length : 0;
    return piece.offset + (piece.reversed ? piece.length - at : at);
}

std::optional<ContourMap::Hit> ContourMap::nearest(Vec2 p, double within, std::optional<std::uint32_t> only) const {
    std::optional<Hit> best;
    for (std::uint32_t c = 0; c < contours_.size(); ++c) {
        if (only && c != *only) continue;
        for (const std::vector<Piece>* pieces : {&contours_[c].pieces, &contours_[c].copies}) {
            for (const Piece& piece : *pieces) {
                for (std::uint32_t k = 0; k + 1 < piece.count; ++k) {
                    const Vec2 a = points_[piece.first + k], b = points_[piece.first + k + 1];
                    const double t = nearestAlong(a, b, p);
                    const double d = distance({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}, p);
                    if (d <= within && (!best || d < best->distance)) best = Hit{c, alongPiece(piece, k, t), d};
                }
            }
        }
    }
    return best;
}

Vec2 ContourMap::pointAt(std::uint32_t c, double at) const {
    const Contour& found = contour(c);
    if (found.closed && found.length > 0) at -= found.length * std::floor(at / found.length);
    for (const Piece& piece : found.pieces) {
        if (at > piece.offset + piece.length && &piece != &found.pieces.back()) continue;
        const double own = std::clamp(piece.reversed ? piece.offset + piece.length - at : at - piece.offset, 0.0, piece.length);
        double total = 0;
        for (std::uint32_t i = 1; i < piece.count; ++i) total += distance(points_[piece.first + i - 1], points_[piece.first + i]);
        double want = piece.length > 0 ? own / piece.length * total : 0;
        for (std::uint32_t i = 1; i < piece.count; ++i) {
            const Vec2 a = points_[piece.first + i - 1], b = points_[piece.first + i];
            const double step = distance(a, b);
            if (want <= step || i + 1 == piece.count) {
                const double t = step > 0 ? std::min(1.0, want / step) : 0;
                return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
            }
            want -= step;
        }
        return points_[piece.first];
    }
    return {};
}

std::vector<double> ContourMap::corners(std::uint32_t c, double degrees) const {
    constexpr double kPi = 3.14159265358979323846;
    const Contour& found = contour(c);
    std::vector<double> out;
    if (!found.closed) out = {0, found.length};
    // The outline in the contour's direction, each point with its place along it.
    std::vector<std::pair<Vec2, double>> points;
    for (const Piece& piece : found.pieces) {
        for (std::uint32_t i = 0; i < piece.count; ++i) {
            const std::uint32_t k = piece.reversed ? piece.count - 1 - i : i;
            const double at = alongPiece(piece, k, 0);
            const Vec2 p = points_[piece.first + k];
            if (!points.empty() && distance(points.back().first, p) == 0) continue;
            points.emplace_back(p, at);
        }
    }
    const std::size_t n = points.size();
    const auto direction = [&](std::size_t from, std::size_t to) {
        return std::atan2(points[to].first.y - points[from].first.y, points[to].first.x - points[from].first.x);
    };
    for (std::size_t k = 0; k < n; ++k) {
        const bool ends = k == 0 || k + 1 == n;
        if (ends && (!found.closed || n < 3)) continue;
        const std::size_t before = k == 0 ? n - 2 : k - 1, after = k + 1 == n ? 1 : k + 1;
        const double turn = std::remainder(direction(k, after) - direction(before, k), 2 * kPi);
        if (std::abs(turn) > degrees * kPi / 180 + 1e-6) out.push_back(points[k].second);
    }
    std::sort(out.begin(), out.end());
    return out;
}

ContourIdentity ContourMap::identity(std::uint32_t c) const {
    const Contour& found = contour(c);
    const Piece& first = found.pieces.front();
    ContourIdentity id;
    id.forward = !first.reversed;
    id.layer = first.layer;
    id.kind = first.kind;
    id.start = first.reversed ? first.end : first.start;
    id.length = 0;
    for (const Piece& piece : found.pieces) {
        id.length += piece.length;
        if (piece.handle.empty()) {
            id.handles.clear();
            break;
        }
        id.handles.push_back(piece.handle);
    }
    if (id.handles.empty()) {
        id.length = 0;
        for (const Piece& piece : found.pieces) id.length += piece.length;
    }
    return id;
}

}  // namespace talvor
