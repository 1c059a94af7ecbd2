#include "bulge_path.h"

#include <algorithm>
#include <cmath>

namespace talvor {

namespace {

// What the paths that ended on this thread left: their lists' storage.
struct SpareStorage {
    std::vector<PathVertex> vertices;
    std::vector<double> starts;
};
// Being per thread, it needs no lock. Taking a list moves it out, so a second path built while the
// first still lives finds it empty and allocates its own.
thread_local SpareStorage tSpare;

template <typename T>
void keepLarger(std::vector<T>& spare, std::vector<T>& given) {
    // The swap leaves the smaller buffer with the ending path, which frees it. Old elements stay
    // in the spare, so whoever takes it must clear or overwrite them.
    if (given.capacity() > spare.capacity()) spare.swap(given);
}

}  // namespace

BulgePath BulgePath::copyOf(const std::vector<PathVertex>& vertices, bool closed) {
    std::vector<PathVertex> storage = std::move(tSpare.vertices);
    storage.assign(vertices.begin(), vertices.end());
    return BulgePath(std::move(storage), closed);
}

BulgePath::~BulgePath() {
    keepLarger(tSpare.vertices, vertices_);
    keepLarger(tSpare.starts, starts_);
}

BulgePath::BulgePath(std::vector<PathVertex> vertices, bool closed)
    : vertices_(std::move(vertices)), closed_(closed && vertices_.size() > 1), starts_(std::move(tSpare.starts)) {
    const std::size_t count = vertices_.empty() ? 0 : (closed_ ? vertices_.size() : vertices_.size() - 1);
    starts_.clear();
    starts_.reserve(count + 1);
    starts_.push_back(0);
    for (std::size_t i = 0; i < count; ++i) {
        const double chord = distance(from(i).point, to(i).point);
        const double bulge = std::abs(from(i).bulge);
        // An arc's radius is chord (1 + b²) / 4b and its angle 4 atan b, for bulge b.
        const double length = bulge > 0 && chord > 0 ? chord * (1 + bulge * bulge) * std::atan(bulge) / bulge : chord;
        if (bulge > 0 && chord > 0 && !(chord * (1 + bulge * bulge) <= 4 * bulge * kLargestMeasure)) measured_ = false;
        starts_.push_back(starts_.back() + length);
    }
    if (!std::isfinite(starts_.back())) measured_ = false;
}

bool BulgePath::isArc(std::size_t segment) const {
    return from(segment).bulge != 0 && distance(from(segment).point, to(segment).point) > 0;
}

// The chord's direction, turned by half the arc's angle: a counter-clockwise arc
// leaves to the right of its chord and arrives from its left.
double BulgePath::startDirection(std::size_t segment) const {
    const Vec2 a = from(segment).point, b = to(segment).point;
    // Bulge 1 from (0, 0) to (2, 0) leaves at -pi/2 and arrives at +pi/2. The result is not
    // brought into one turn, so differences of directions must be.
    return std::atan2(b.y - a.y, b.x - a.x) - (isArc(segment) ? 2 * std::atan(from(segment).bulge) : 0);
}

double BulgePath::endDirection(std::size_t segment) const {
    const Vec2 a = from(segment).point, b = to(segment).point;
    return std::atan2(b.y - a.y, b.x - a.x) + (isArc(segment) ? 2 * std::atan(from(segment).bulge) : 0);
}

double BulgePath::startDirection() const {
    for (std::size_t i = 0; i < segments(); ++i) {
        if (starts_[i + 1] > starts_[i]) return startDirection(i);
    }
    return 0;
}

double BulgePath::endDirection() const {
    for (std::size_t i = segments(); i-- > 0;) {
        if (starts_[i + 1] > starts_[i]) return endDirection(i);
    }
    return 0;
}

std::vector<Vec2> BulgePath::outline(int perTurn) const {
    constexpr double kTwoPi = 6.283185307179586;
    std::vector<Vec2> out;
    if (vertices_.empty()) return out;
    out.push_back(vertices_.front().point);
    for (std::size_t i = 0; i < segments(); ++i) {
        // Half a circle at 16 per turn takes 8 steps; a very flat arc still takes one.
        const int steps = isArc(i) ? std::max(1, static_cast<int>(std::ceil(std::abs(arcOf(i).sweep) / kTwoPi * perTurn))) : 1;
        for (int k = 1; k <= steps; ++k) out.push_back(k == steps ? to(i).point : pointOn(i, static_cast<double>(k) / steps));
    }
    return out;
}

std::vector<double> BulgePath::corners(double degrees) const {
    constexpr double kPi = 3.14159265358979323846;
    const double limit = degrees * kPi / 180;
    std::vector<double> out;
    // Segments of no length have no direction: a vertex is judged between the
    // segments of some length on either side of it.
    std::size_t last = segments();
    for (std::size_t i = 0; i < segments(); ++i) {
        if (!(starts_[i + 1] > starts_[i])) continue;
        if (last != segments()) {
            // The remainder brings the turn into -pi to pi: arriving at 350 degrees and leaving at
            // 10 is a turn of 20, not -340.
            const double turn = std::remainder(startDirection(i) - endDirection(last), 2 * kPi);
            if (std::abs(turn) > limit) out.push_back(starts_[i]);
        }
        last = i;
    }
    if (closed_ && last != segments()) {
        // A closed path also turns where its end meets its start. The search stops because `last`
        // has shown that some segment has length, and the corner goes in front since its position
        // is 0.
        std::size_t first = 0;
        while (!(starts_[first + 1] > starts_[first])) ++first;
        const double turn = std::remainder(startDirection(first) - endDirection(last), 2 * kPi);
        if (std::abs(turn) > limit) out.insert(out.begin(), starts_[first]);
    }
    return out;
}

// Only for segments that isArc accepts: a zero chord or bulge would divide by zero. The
// cotangent's sign puts the centre on the right for a clockwise arc, and on the other side once an
// arc passes half a turn.
BulgePath::Arc BulgePath::arcOf(std::size_t segment) const {
    const Vec2 a = from(segment).point, b = to(segment).point;
    const double chord = distance(a, b);
    const double sweep = 4 * std::atan(from(segment).bulge);
    const double half = sweep / 2;
    // The centre lies off the chord's middle, to the left for a counter-clockwise arc.
    const Vec2 middle = 0.5 * (a + b);
    const Vec2 left = {-(b.y - a.y) / chord, (b.x - a.x) / chord};
    const Vec2 centre = middle + ((chord / 2) * std::cos(half) / std::sin(half)) * left;
    return {centre, chord / (2 * std::abs(std::sin(half))), std::atan2(a.y - centre.y, a.x - centre.x), sweep};
}

std::size_t BulgePath::locate(double s, double& fraction) const {
    const std::size_t last = segments() - 1;
    // A position on a vertex belongs to the segment that starts there: with starts 0, 3, 3, 7,
    // position 3 gives the last segment at fraction 0. The final entry is left out of the search
    // so that the full length still falls in the last segment. Callers must first check that there
    // are segments.
    const auto at = std::upper_bound(starts_.begin(), starts_.end() - 1, s);
    std::size_t segment = std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(at - starts_.begin() - 1, 0)), last);
    // Zero-length segments hold no position: step over them.
    while (segment < last && starts_[segment + 1] - starts_[segment] <= 0) ++segment;
    const double length = starts_[segment + 1] - starts_[segment];
    fraction = length > 0 ? std::clamp((s - starts_[segment]) / length, 0.0, 1.0) : 0;
    return segment;
}

Vec2 BulgePath::pointOn(std::size_t segment, double fraction) const {
    // Ends return the stored vertex itself, so no rounding from the arc's trigonometry reaches
    // them.
    if (fraction <= 0) return from(segment).point;
    if (fraction >= 1) return to(segment).point;
    if (!isArc(segment)) return from(segment).point + fraction * (to(segment).point - from(segment).point);
    const Arc arc = arcOf(segment);
    const double angle = arc.startAngle + arc.sweep * fraction;
    return {arc.centre.x + arc.radius * std::cos(angle), arc.centre.y + arc.radius * std::sin(angle)};
}

Vec2 BulgePath::pointAt(double s) const {
    if (segments() == 0) return vertices_.empty() ? Vec2{} : vertices_.front().point;
    if (closed_) s = std::fmod(s, length());
    double fraction = 0;
    const std::size_t segment = locate(s, fraction);
    return pointOn(segment, fraction);
}

// The vertex that starts the part of `segment` between two fractions of it.
PathVertex BulgePath::cutVertex(std::size_t segment, double fromFraction, double toFraction) const {
    const PathVertex& v = from(segment);
    const double widthChange = v.endWidth - v.startWidth;
    PathVertex cut;
    cut.point = pointOn(segment, fromFraction);
    cut.startWidth = v.startWidth + widthChange * fromFraction;
    cut.endWidth = v.startWidth + widthChange * toFraction;
    // A whole arc keeps its own bulge; a share of one, the tangent of that share of its quarter angle.
    const bool whole = fromFraction <= 0 && toFraction >= 1;
    // Half of an arc of bulge 1 gets tan(pi / 8), about 0.414.
    cut.bulge = !isArc(segment) ? 0 : whole ? v.bulge : std::tan(std::atan(v.bulge) * (toFraction - fromFraction));
    if (fromFraction <= 0) cut.source = segment;
    return cut;
}

std::vector<PathVertex> BulgePath::piece(const Stretch& stretch) const {
    std::vector<PathVertex> out;
    piece(stretch, out);
    return out;
}

void BulgePath::piece(const Stretch& stretch, std::vector<PathVertex>& out) const {
    out.clear();
    if (segments() == 0) return;
    // Every vertex once, and the two cut ends: a piece is shorter than the path.
    out.reserve(vertices_.size() + 2);
    const double total = length();
    double s = stretch.from;
    double rest = stretch.length();
    while (rest > 0) {
        // One subtraction is enough for a stretch that starts within the path. On a closed path of
        // length 4, the stretch 3.5 to 4.5 takes 0.5 up to the end, then goes on from 0 for the
        // other 0.5.
        if (closed_ && s >= total) s -= total;
        double fraction = 0;
        const std::size_t segment = locate(s, fraction);
        const double segmentLength = starts_[segment + 1] - starts_[segment];
        const double available = segmentLength * (1 - fraction);
        // The last segment of an open path always ends the piece, so a stretch reaching past the
        // path is cut off at its end.
        const bool ends = rest <= available || (!closed_ && segment + 1 == segments());
        const double endFraction = ends && segmentLength > 0 ? std::min(1.0, fraction + rest / segmentLength) : 1.0;
        out.push_back(cutVertex(segment, fraction, endFraction));
        if (ends) {
            PathVertex last;
            last.point = pointOn(segment, endFraction);
            last.startWidth = last.endWidth = out.back().endWidth;
            // The modulo names vertex 0 when a closed path's last segment is used to its end.
            if (endFraction >= 1) last.source = (segment + 1) % vertices_.size();
            out.push_back(last);
            break;
        }
        rest -= available;
        s = starts_[segment + 1];
    }
}

}  // namespace talvor
