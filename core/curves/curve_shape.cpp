#include "curve_shape.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "fit_points.h"
#include "number_text.h"

namespace talvor {
namespace {

// Radians in one degree. ARC angles are kept in degrees as read, and shape() converts them: 90
// becomes 1.5708.
constexpr double kDegree = 3.14159265358979323846 / 180;

// Text that is no small integer counts as 0, so unlike the coordinates a bad flag or degree group
// does not make take() fail.
int integerOf(std::string_view text) {
    int value = 0;
    return parseSmallInteger(text, value) ? value : 0;
}

}  // namespace

// An arc's length needs its sweep in radians: radius 2 and a quarter turn give 2 * 1.5708 =
// 3.1416.
double curveLength(const CurveShape& shape) {
    struct {
        double operator()(const ArcShape& a) const { return a.radius * a.sweep; }
        double operator()(const PathShape& p) const { return p.path.length(); }
        double operator()(const EllipseShape& e) const { return e.arc.length(); }
        double operator()(const SplineShape& s) const { return s.curve->length(); }
    } length;
    return std::visit(length, shape);
}

// An ARC that sweeps all 360 degrees still counts as open here, because shape() sets `circle` for
// a CIRCLE and not for an ARC.
bool curveClosed(const CurveShape& shape) {
    struct {
        bool operator()(const ArcShape& a) const { return a.circle; }
        bool operator()(const PathShape& p) const { return p.path.closed(); }
        bool operator()(const EllipseShape& e) const { return e.arc.full(); }
        bool operator()(const SplineShape& s) const { return s.closed; }
    } closed;
    return std::visit(closed, shape);
}

std::vector<double> curveCorners(const CurveShape& shape, double degrees) {
    if (const auto* path = std::get_if<PathShape>(&shape)) return path->path.corners(degrees);
    return {};
}

Vec3 objectToWorld(Vec3 point, Vec3 normal) {
    // The usual extrusion: the world's own axes, in the same sums as below
    // (bit for bit, the sign of a zero too), without working them out.
    if (normal.x == 0 && normal.y == 0 && normal.z == 1 && !std::signbit(normal.x) && !std::signbit(normal.y)) {
        constexpr Vec3 ax{1, 0, 0}, ay{0, 1, 0}, az{0, 0, 1};
        return point.x * ax + point.y * ay + point.z * az;
    }
    const double length = norm(normal);
    if (!(length > 0)) return point;
    const Vec3 az = (1 / length) * normal;
    constexpr double kNearPole = 1.0 / 64;
    Vec3 ax = std::abs(az.x) < kNearPole && std::abs(az.y) < kNearPole ? cross({0, 1, 0}, az) : cross({0, 0, 1}, az);
    ax = (1 / norm(ax)) * ax;
    const Vec3 ay = cross(az, ax);
    return point.x * ax + point.y * ay + point.z * az;
}

namespace {

Vec2 flat(Vec3 p) { return {p.x, p.y}; }

Vec2 onArc(const ArcShape& arc, double angle) {
    return flat(objectToWorld(
        {arc.centre.x + arc.radius * std::cos(angle), arc.centre.y + arc.radius * std::sin(angle), arc.elevation},
        arc.normal));
}

// Centre and major axis are world vectors, so objectToWorld has no part here. The normal is
// brought to unit length so that the minor axis measures ratio times the major: major (4, 0, 0),
// ratio 0.5 and normal Z give minor (0, 2, 0). A zero normal would divide by zero; shape() refuses
// such an ellipse.
Vec2 onEllipse(const EllipseShape& e, double t) {
    const Vec3 minor = e.ratio * cross((1 / norm(e.normal)) * e.normal, e.major);
    return flat(e.centre + std::cos(t) * e.major + std::sin(t) * minor);
}

}  // namespace

CurveEnds curveEnds(const CurveShape& shape) {
    struct {
        CurveEnds operator()(const ArcShape& a) const { return {onArc(a, a.start), onArc(a, a.start + a.sweep)}; }
        CurveEnds operator()(const PathShape& p) const {
            const auto& v = p.path.vertices();
            const Vec2 last = p.path.closed() ? v.front().point : v.back().point;
            return {flat(objectToWorld({v.front().point.x, v.front().point.y, p.elevation}, p.normal)),
                    flat(objectToWorld({last.x, last.y, p.elevation}, p.normal))};
        }
        CurveEnds operator()(const EllipseShape& e) const { return {onEllipse(e, e.arc.start()), onEllipse(e, e.arc.end())}; }
        CurveEnds operator()(const SplineShape& s) const {
            return {flat(s.curve->pointAt(s.curve->data().first())), flat(s.curve->pointAt(s.curve->data().last()))};
        }
    } ends;
    return std::visit(ends, shape);
}

namespace {

double direction(Vec2 from, Vec2 to) { return std::atan2(to.y - from.y, to.x - from.x); }

// A direction of object coordinates in the world's XY plane.
double worldDirection(double angle, Vec3 normal) {
    // objectToWorld only turns and does not shift, so a unit vector can go through it like a
    // point. With normal (0, 0, -1), angle 0 becomes (-1, 0), which is direction pi.
    return direction({0, 0}, flat(objectToWorld({std::cos(angle), std::sin(angle), 0}, normal)));
}

}  // namespace

CurveDirections curveDirections(const CurveShape& shape) {
    // A step far below any corner's size, far above rounding: the chord's
    // direction is the tangent's for smooth curves.
    constexpr double kStep = 1e-7;
    struct {
        CurveDirections operator()(const ArcShape& a) const {
            // The tangent stands a quarter turn ahead of the radius when the arc runs
            // counter-clockwise and a quarter turn behind it otherwise: an arc that starts at
            // angle 0 and runs counter-clockwise leaves in direction pi / 2.
            const double turn = a.sweep >= 0 ? 1.5707963267948966 : -1.5707963267948966;
            return {worldDirection(a.start + turn, a.normal), worldDirection(a.start + a.sweep + turn, a.normal)};
        }
        CurveDirections operator()(const PathShape& p) const {
            return {worldDirection(p.path.startDirection(), p.normal), worldDirection(p.path.endDirection(), p.normal)};
        }
        CurveDirections operator()(const EllipseShape& e) const {
            // The step is a fraction of the parameter range, so it suits short and long arcs
            // alike. At the end it is taken backwards, which stays within the range and makes both
            // chords point the way the curve runs.
            const double s = e.arc.start(), t = e.arc.end(), step = kStep * (t - s);
            return {direction(onEllipse(e, s), onEllipse(e, s + step)), direction(onEllipse(e, t - step), onEllipse(e, t))};
        }
        CurveDirections operator()(const SplineShape& sp) const {
            const NurbsCurve& curve = *sp.curve;
            const double s = curve.data().first(), t = curve.data().last(), step = kStep * (t - s);
            return {direction(flat(curve.pointAt(s)), flat(curve.pointAt(s + step))),
                    direction(flat(curve.pointAt(t - step)), flat(curve.pointAt(t)))};
        }
    } directions;
    return std::visit(directions, shape);
}

namespace {

constexpr double kHalfTurn = 3.14159265358979323846;

// Flat in the XY plane: its extrusion is the Z axis, either way.
bool flatNormal(Vec3 n) { return std::abs(n.x) <= 1e-12 * std::abs(n.z) && std::abs(n.y) <= 1e-12 * std::abs(n.z); }

// The last two values say whether the arc is longer than half a turn and whether it runs
// counter-clockwise in the world: a sweep of 3 * pi / 2 gives true and true, one of -pi / 2 false
// and false. The caller must have mirrored the sweep already.
DrawStep circular(Vec2 to, double radius, double sweep) {
    return {to, true, radius, radius, 0, std::abs(sweep) > kHalfTurn, sweep > 0};
}

// Seen from below (extrusion -Z) a curve is mirrored in X: it turns the other way.
struct Drawer {
    std::optional<Drawing> operator()(const ArcShape& a) const {
        if (!flatNormal(a.normal)) return std::nullopt;
        const double sweep = a.normal.z < 0 ? -a.sweep : a.sweep;
        Drawing d{onArc(a, a.start), {}};
        const bool full = std::abs(a.sweep) >= 2 * kHalfTurn * (1 - 1e-12);
        if (full) d.steps.push_back(circular(onArc(a, a.start + a.sweep / 2), a.radius, sweep / 2));
        d.steps.push_back(circular(onArc(a, a.start + a.sweep), a.radius, full ? sweep / 2 : sweep));
        return d;
    }
    std::optional<Drawing> operator()(const PathShape& p) const {
        if (!flatNormal(p.normal)) return std::nullopt;
        const auto& v = p.path.vertices();
        const auto world = [&](Vec2 q) { return flat(objectToWorld({q.x, q.y, p.elevation}, p.normal)); };
        Drawing d{world(v.front().point), {}};
        const std::size_t count = p.path.closed() ? v.size() : v.size() - 1;
        for (std::size_t i = 0; i < count; ++i) {
            const PathVertex& a = v[i];
            const Vec2 b = v[(i + 1) % v.size()].point;
            const double chord = distance(a.point, b);
            if (a.bulge == 0 || !(chord > 0)) {
                d.steps.push_back({world(b)});
                continue;
            }
            const double sweep = 4 * std::atan(a.bulge);
            const double radius = chord / (2 * std::sin(std::abs(sweep) / 2));
            d.steps.push_back(circular(world(b), radius, p.normal.z < 0 ? -sweep : sweep));
        }
        return d;
    }
    std::optional<Drawing> operator()(const EllipseShape& e) const {
        if (!flatNormal(e.normal)) return std::nullopt;
        const double s = e.arc.start(), t = e.arc.end();
        const double major = std::hypot(e.major.x, e.major.y);
        const auto step = [&](double to, double sweep) {
            return DrawStep{onEllipse(e, to), true, major, major * e.ratio, std::atan2(e.major.y, e.major.x),
                            std::abs(sweep) > kHalfTurn, e.normal.z > 0};
        };
        Drawing d{onEllipse(e, s), {}};
        if (e.arc.full()) d.steps.push_back(step((s + t) / 2, (t - s) / 2));
        d.steps.push_back(step(t, e.arc.full() ? (t - s) / 2 : t - s));
        return d;
    }
    std::optional<Drawing> operator()(const SplineShape&) const { return std::nullopt; }
};

}  // namespace

std::optional<Drawing> curveDrawing(const CurveShape& shape) { return std::visit(Drawer{}, shape); }

Vec2 curvePointAt(const CurveShape& shape, double s) {
    struct {
        double s;
        Vec2 operator()(const ArcShape& a) const { return onArc(a, a.start + s / a.radius); }
        Vec2 operator()(const PathShape& p) const {
            const Vec2 v = p.path.pointAt(s);
            return flat(objectToWorld({v.x, v.y, p.elevation}, p.normal));
        }
        Vec2 operator()(const EllipseShape& e) const { return onEllipse(e, e.arc.parameterAt(s)); }
        Vec2 operator()(const SplineShape& sp) const {
            const double length = sp.curve->length();
            return flat(sp.curve->pointAt(sp.curve->parameterAt(s > length ? s - length : s)));
        }
    } at{s};
    return std::visit(at, shape);
}

namespace {

std::vector<Vec2> outlineOf(const CurveShape& shape) {
    constexpr int kPerTurn = 256;
    constexpr double kTwoPi = 6.283185307179586;
    const auto steps = [](double sweep) { return std::max(4, static_cast<int>(std::ceil(std::abs(sweep) / kTwoPi * kPerTurn))); };
    struct {
        decltype(steps)& count;
        std::vector<Vec2> operator()(const ArcShape& a) const {
            std::vector<Vec2> out;
            const int n = count(a.sweep);
            for (int k = 0; k < n; ++k) out.push_back(onArc(a, a.start + a.sweep * k / n));
            out.push_back(onArc(a, a.start + a.sweep));  // its end as curveEnds gives it, bit for bit
            return out;
        }
        std::vector<Vec2> operator()(const PathShape& p) const {
            std::vector<Vec2> out;
            for (Vec2 v : p.path.outline(kPerTurn)) out.push_back(flat(objectToWorld({v.x, v.y, p.elevation}, p.normal)));
            return out;
        }
        std::vector<Vec2> operator()(const EllipseShape& e) const {
            std::vector<Vec2> out;
            const double s = e.arc.start(), t = e.arc.end();
            const int n = count(t - s);
            for (int k = 0; k < n; ++k) out.push_back(onEllipse(e, s + (t - s) * k / n));
            out.push_back(onEllipse(e, t));
            return out;
        }
        std::vector<Vec2> operator()(const SplineShape& sp) const {
            const NurbsData& data = sp.curve->data();
            std::vector<Vec2> out{flat(sp.curve->pointAt(data.first()))};
            for (std::size_t i = static_cast<std::size_t>(data.degree); i < data.points.size(); ++i) {
                const double a = data.knots[i], b = data.knots[i + 1];
                if (!(b > a)) continue;
                for (int k = 1; k < 32; ++k) out.push_back(flat(sp.curve->pointAt(a + (b - a) * k / 32)));
                out.push_back(flat(sp.curve->pointAt(b)));
            }
            return out;
        }
    } outline{steps};
    return std::visit(outline, shape);
}

}  // namespace

// Its ends are the points curveEnds gives, and a closed curve's outline closes
// exactly: the outlines of a contour's entities join into a closed ring, which
// is what tells inside from outside.
std::vector<Vec2> curveOutline(const CurveShape& shape) {
    std::vector<Vec2> out = outlineOf(shape);
    if (curveClosed(shape) && out.size() > 1) out.back() = out.front();
    return out;
}

namespace {

void grow(CurveBox& box, Vec2 p) {
    box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y)};
    box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y)};
}

// The points of a circle's arc from `start`, sweeping `sweep` (radians, either
// way), where it reaches furthest along an axis, with its ends unless the box
// holds them already.
void growByArc(CurveBox& box, Vec2 centre, double radius, double start, double sweep, bool ends = true) {
    const auto at = [&](double a) { return Vec2{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}; };
    if (ends) {
        grow(box, at(start));
        grow(box, at(start + sweep));
    }
    const double from = sweep >= 0 ? start : start + sweep, span = std::abs(sweep);
    for (int k = 0; k < 4; ++k) {
        const double axis = k * kHalfTurn / 2;
        const double ahead = axis - from - 2 * kHalfTurn * std::floor((axis - from) / (2 * kHalfTurn));
        if (ahead <= span) grow(box, at(axis));
    }
}

}  // namespace

CurveBox curveBox(const CurveShape& shape) {
    if (const auto* a = std::get_if<ArcShape>(&shape); a && flatNormal(a->normal)) {
        // Seen from below, the object's x runs the other way.
        const bool down = a->normal.z < 0;
        const Vec2 centre{down ? -a->centre.x : a->centre.x, a->centre.y};
        const double start = down ? kHalfTurn - a->start : a->start, sweep = a->circle ? 2 * kHalfTurn : a->sweep;
        CurveBox box{{centre.x, centre.y}, {centre.x, centre.y}};
        box.low = box.high = {centre.x + a->radius * std::cos(start), centre.y + a->radius * std::sin(start)};
        growByArc(box, centre, a->radius, start, down ? -sweep : sweep);
        return box;
    }
    if (const auto* p = std::get_if<PathShape>(&shape); p && flatNormal(p->normal) && p->path.segments() > 0) {
        const double flip = p->normal.z < 0 ? -1 : 1;
        const auto world = [&](Vec2 v) { return Vec2{flip * v.x, v.y}; };
        const BulgePath& b = p->path;
        CurveBox box{world(b.segmentStart(0)), world(b.segmentStart(0))};
        for (std::size_t k = 0; k < b.segments(); ++k) {
            const Vec2 u = world(b.segmentStart(k)), v = world(b.segmentEnd(k));
            grow(box, v);
            const double bulge = flip * b.vertices()[k].bulge, chord = distance(u, v);
            if (bulge == 0 || !(chord > 0)) continue;
            const double sweep = 4 * std::atan(bulge);
            const double radius = chord / (2 * std::abs(std::sin(sweep / 2)));
            // The centre lies off the chord's middle, to its left for a counter-clockwise arc.
            const Vec2 mid{(u.x + v.x) / 2, (u.y + v.y) / 2}, left{-(v.y - u.y) / chord, (v.x - u.x) / chord};
            const double off = chord / 2 / std::tan(sweep / 2);
            const Vec2 centre{mid.x + left.x * off, mid.y + left.y * off};
            growByArc(box, centre, radius, std::atan2(u.y - centre.y, u.x - centre.x), sweep, false);  // u and v are in
        }
        return box;
    }
    const std::vector<Vec2> outline = outlineOf(shape);
    CurveBox box{outline.front(), outline.front()};
    for (Vec2 q : outline) grow(box, q);
    return box;
}

double curveChordArea(const CurveShape& shape) {
    if (const auto* a = std::get_if<ArcShape>(&shape); a && flatNormal(a->normal)) {
        // A circle's segment: r²/2 (θ - sin θ), mirrored where the extrusion points down.
        const double sweep = a->circle ? 2 * kHalfTurn : a->sweep;
        const double area = a->radius * a->radius / 2 * (sweep - std::sin(sweep));
        return a->normal.z < 0 ? -area : area;
    }
    if (const auto* e = std::get_if<EllipseShape>(&shape)) {
        // An affine image of a circle's segment: ½ (M × N) (Δt - sin Δt), M and N its axes as seen from above.
        const Vec3 minor = e->ratio * cross((1 / norm(e->normal)) * e->normal, e->major);
        const double sweep = e->arc.end() - e->arc.start();
        return (e->major.x * minor.y - e->major.y * minor.x) / 2 * (sweep - std::sin(sweep));
    }
    if (const auto* p = std::get_if<PathShape>(&shape); p && flatNormal(p->normal)) {
        // The polygon of its vertices, and each arc's segment beyond its chord:
        // a counter-clockwise arc (bulge above 0) bulges to the right of its way.
        const BulgePath& b = p->path;
        const Vec2 o = b.segments() > 0 ? b.segmentStart(0) : Vec2{};
        double area = 0;
        for (std::size_t k = 0; k < b.segments(); ++k) {
            const Vec2 u = b.segmentStart(k) - o, v = b.segmentEnd(k) - o;
            area += (u.x * v.y - v.x * u.y) / 2;
            const double bulge = b.vertices()[k].bulge, chord = distance(u, v);
            if (bulge == 0 || !(chord > 0)) continue;
            const double sweep = 4 * std::atan(std::abs(bulge)), radius = chord / (2 * std::sin(sweep / 2));
            area += std::copysign(radius * radius / 2 * (sweep - std::sin(sweep)), bulge);
        }
        return p->normal.z < 0 ? -area : area;
    }
    // Which way a ring turns needs no fine outline: a spline by a few points a knot span.
    std::vector<Vec2> points;
    if (const auto* sp = std::get_if<SplineShape>(&shape)) {
        const NurbsData& data = sp->curve->data();
        points.push_back(flat(sp->curve->pointAt(data.first())));
        for (std::size_t i = static_cast<std::size_t>(data.degree); i < data.points.size(); ++i) {
            const double a = data.knots[i], b = data.knots[i + 1];
            for (int k = 1; b > a && k <= 8; ++k) points.push_back(flat(sp->curve->pointAt(a + (b - a) * k / 8)));
        }
    } else {
        points = outlineOf(shape);
    }
    if (points.size() < 3) return 0;
    // About the first point, so that far coordinates cancel nothing.
    const Vec2 o = points.front();
    double twice = 0;
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
        const Vec2 p{points[k].x - o.x, points[k].y - o.y}, q{points[k + 1].x - o.x, points[k + 1].y - o.y};
        twice += p.x * q.y - q.x * p.y;
    }
    return twice / 2;
}

void CurveReader::start(CurveKind kind) {
    // Every field back to its default, but the lists keep their storage from
    // entity to entity.
    std::vector<PathVertex> vertices = std::move(vertices_);
    std::vector<int> vertexFlags = std::move(vertexFlags_);
    std::vector<double> knots = std::move(knots_), weights = std::move(weights_);
    std::vector<Vec3> controlPoints = std::move(controlPoints_);
    std::shared_ptr<NurbsCurve> spline = std::move(spline_);
    std::vector<double> unitWeights = std::move(unitWeights_);
    *this = CurveReader{};
    vertices_ = std::move(vertices);
    vertexFlags_ = std::move(vertexFlags);
    vertexFlags_.clear();
    knots_ = std::move(knots);
    weights_ = std::move(weights);
    controlPoints_ = std::move(controlPoints);
    spline_ = std::move(spline);
    unitWeights_ = std::move(unitWeights);
    vertices_.clear();
    knots_.clear();
    weights_.clear();
    controlPoints_.clear();
    kind_ = kind;
}

// A failed number leaves both target and sum untouched. Sizes are added without sign so that
// values cannot cancel: 5 and -5 make 10, and an infinity stays visible in the sum.
bool CurveReader::keepNumber(double& target, std::optional<double> number) {
    if (!number) return false;
    target = *number;
    magnitude_ += std::abs(*number);
    return true;
}

bool CurveReader::takeNumber(double& target, std::string_view text) { return keepNumber(target, parseNumber(text)); }

bool CurveReader::takeNumber(double& target, std::string_view text, bool& shortest) {
    return keepNumber(target, parseNumber(text, shortest));
}

// To be asked before the pair is given to take(). Once SEQEND has been seen the next group 0 ends
// a POLYLINE whatever it names. A POLYLINE cut short by another entity ends as well, but its part
// is not SequenceEnd then and shape() refuses it.
bool CurveReader::endsEntity(const GroupPair& pair) const {
    if (pair.group != 0) return false;
    if (kind_ != CurveKind::Polyline || part_ == Part::SequenceEnd) return true;
    return !valueIs(pair.value, "VERTEX") && !valueIs(pair.value, "SEQEND");
}

bool CurveReader::take(const GroupPair& pair) {
    // Limited to the header so that the same groups on a VERTEX or SEQEND do not replace those of
    // the POLYLINE. Other kinds stay in the header part throughout.
    if (part_ == Part::Header) {
        switch (pair.group) {
            case 67: paperSpace_ = isPaperSpaceFlag(pair); break;
            case 210: return takeNumber(normal_.x, pair.value);
            case 220: return takeNumber(normal_.y, pair.value);
            case 230: return takeNumber(normal_.z, pair.value);
            default: break;
        }
    }
    switch (kind_) {
        case CurveKind::Arc:
        case CurveKind::Circle: return takeArc(pair);
        case CurveKind::Ellipse: return takeEllipse(pair);
        case CurveKind::LwPolyline: return takeLwPolyline(pair);
        case CurveKind::Polyline: return takePolyline(pair);
        case CurveKind::Spline: return takeSpline(pair);
        case CurveKind::Line: return true;
    }
    return true;
}

bool CurveReader::takeArc(const GroupPair& pair) {
    switch (pair.group) {
        case 10: return takeNumber(x_, pair.value);
        case 20: return takeNumber(y_, pair.value);
        case 30: return takeNumber(z_, pair.value);
        case 40: return takeNumber(radius_, pair.value);
        case 50: return takeNumber(start_, pair.value);
        case 51: return takeNumber(end_, pair.value);
        default: return true;
    }
}

// Groups 40 to 42 differ from an ARC's numbers: 40 is the axis ratio, not a radius, and 41 and 42
// are parameters in radians, not angles in degrees. 11, 21 and 31 give the major axis as a vector
// from the centre.
bool CurveReader::takeEllipse(const GroupPair& pair) {
    switch (pair.group) {
        case 10: return takeNumber(x_, pair.value);
        case 20: return takeNumber(y_, pair.value);
        case 30: return takeNumber(z_, pair.value);
        case 11: return takeNumber(majorX_, pair.value);
        case 21: return takeNumber(majorY_, pair.value);
        case 31: return takeNumber(majorZ_, pair.value);
        case 40: return takeNumber(ratio_, pair.value);
        case 41: return takeNumber(paramStart_, pair.value);
        case 42: return takeNumber(paramEnd_, pair.value);
        default: return true;
    }
}

bool CurveReader::takeLwPolyline(const GroupPair& pair) {
    if (pair.group == 70) {
        flags_ = integerOf(pair.value);
        return true;
    }
    if (pair.group == 38) return takeNumber(elevation_, pair.value);
    if (pair.group == 10) vertices_.emplace_back();
    return vertices_.empty() || takeVertex(vertices_.back(), pair);
}

bool CurveReader::takeVertex(PathVertex& v, const GroupPair& pair) {
    bool shortest = false;
    switch (pair.group) {
        case 10:
            if (!takeNumber(v.point.x, pair.value, shortest)) return false;
            // X sets the mark and Y narrows it, so the mark holds for both texts only if group 10
            // comes before group 20.
            v.pointTextsShortest = shortest;
            return true;
        case 20:
            if (!takeNumber(v.point.y, pair.value, shortest)) return false;
            v.pointTextsShortest = v.pointTextsShortest && shortest;
            return true;
        case 40: return takeNumber(v.startWidth, pair.value);
        case 41: return takeNumber(v.endWidth, pair.value);
        case 42: return takeNumber(v.bulge, pair.value);
        default: return true;
    }
}

bool CurveReader::takePolyline(const GroupPair& pair) {
    if (pair.group == 0) {
        if (valueIs(pair.value, "SEQEND")) {
            part_ = Part::SequenceEnd;
        } else {
            part_ = Part::Vertex;
            vertices_.push_back({{}, defaultStartWidth_, defaultEndWidth_, 0});
        }
        return true;
    }
    if (part_ == Part::Header) {
        if (pair.group == 70) flags_ = integerOf(pair.value);
        if (pair.group == 40) return takeNumber(defaultStartWidth_, pair.value);
        if (pair.group == 41) return takeNumber(defaultEndWidth_, pair.value);
        if (pair.group == 30) return takeNumber(elevation_, pair.value);
        return true;
    }
    if (part_ != Part::Vertex) return true;
    if (pair.group == 70) {
        vertexFlags_.resize(vertices_.size(), 0);
        vertexFlags_.back() = integerOf(pair.value);
    }
    // A 3-D polyline is bridged where it is flat: every vertex at one Z.
    if (pair.group == 30 && (flags_ & 8)) {
        double z = 0;
        if (!takeNumber(z, pair.value)) return false;
        if (!zSeen_) {
            firstZ_ = z;
            zSeen_ = true;
        } else if (z != firstZ_) {
            zDiffers_ = true;
        }
        return true;
    }
    return takeVertex(vertices_.back(), pair);
}

// A VERTEX's flags: 1 added by curve fitting, 8 added by spline fitting, 16 a spline's frame.
namespace {

constexpr int kCurveFitVertex = 1, kSplineVertex = 8, kFrameVertex = 16;

}  // namespace

// The path a reader draws of a POLYLINE: a plain or curve-fitted one through every
// vertex with its bulge, a spline-fitted one through its spline's vertices in
// straight steps, its frame left out; a 3-D one whose vertices share one Z as
// the flat path it is. Meshes, fitted 3-D polylines and vertices a plain one
// should not have keep their shape.
std::optional<CurveShape> CurveReader::polylineShape() const {
    if (part_ != Part::SequenceEnd || (flags_ & (16 | 64))) return std::nullopt;
    const bool threeD = (flags_ & 8) != 0, curveFit = (flags_ & 2) != 0, splineFit = (flags_ & 4) != 0;
    // One that is not flat is said so, fitted or not.
    if (threeD && zDiffers_) return refuse("its vertices do not share one Z: it is no flat outline");
    if (threeD && (curveFit || splineFit)) return std::nullopt;
    vertexFlags_.resize(vertices_.size(), 0);
    thread_local std::vector<PathVertex> drawn;
    drawn.clear();
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const int flags = vertexFlags_[i];
        if (splineFit) {
            if (!(flags & kSplineVertex)) continue;
            drawn.push_back(vertices_[i]);
            drawn.back().bulge = 0;
        } else if ((flags & kFrameVertex) || (!curveFit && (flags & (kCurveFitVertex | kSplineVertex)))) {
            return std::nullopt;
        } else {
            drawn.push_back(vertices_[i]);
        }
    }
    if (drawn.size() < 2) return std::nullopt;
    // A 3-D polyline's vertices are the world's own points.
    return PathShape{BulgePath::copyOf(drawn, (flags_ & 1) != 0), threeD ? Vec3{0, 0, 1} : normal_,
                     threeD ? 0.0 : elevation_};
}

std::vector<Vec2> CurveReader::refusedOutline() const {
    std::vector<Vec2> out;
    if (kind_ == CurveKind::Polyline && (flags_ & 8) && !(flags_ & (16 | 64))) {
        vertexFlags_.resize(vertices_.size(), 0);
        for (std::size_t i = 0; i < vertices_.size(); ++i) {
            if (!(vertexFlags_[i] & kFrameVertex)) out.push_back(vertices_[i].point);
        }
        if ((flags_ & 1) && out.size() > 2) out.push_back(out.front());
    } else if (kind_ == CurveKind::Spline && controlPoints_.empty()) {
        for (const Vec3& p : fitPoints_) out.push_back({p.x, p.y});
    }
    if (out.size() == 1) out.push_back(out.front());
    return out;
}

bool CurveReader::takeSpline(const GroupPair& pair) {
    switch (pair.group) {
        case 70: flags_ = integerOf(pair.value); return true;
        case 71: degree_ = integerOf(pair.value); return true;
        case 40: return takeNumber(knots_.emplace_back(), pair.value);
        case 41: return takeNumber(weights_.emplace_back(), pair.value);
        case 10: return takeNumber(controlPoints_.emplace_back().x, pair.value);
        case 20: return controlPoints_.empty() || takeNumber(controlPoints_.back().y, pair.value);
        case 30: return controlPoints_.empty() || takeNumber(controlPoints_.back().z, pair.value);
        case 11: return takeNumber(fitPoints_.emplace_back().x, pair.value);
        case 21: return fitPoints_.empty() || takeNumber(fitPoints_.back().y, pair.value);
        case 31: return fitPoints_.empty() || takeNumber(fitPoints_.back().z, pair.value);
        case 12: return takeNumber(startTangent_.emplace().x, pair.value);
        case 22: return !startTangent_ || takeNumber(startTangent_->y, pair.value);
        case 32: return !startTangent_ || takeNumber(startTangent_->z, pair.value);
        case 13: return takeNumber(endTangent_.emplace().x, pair.value);
        case 23: return !endTangent_ || takeNumber(endTangent_->y, pair.value);
        case 33: return !endTangent_ || takeNumber(endTangent_->z, pair.value);
        default: return true;
    }
}

namespace {

bool measured(const CurveShape& shape) {
    struct {
        bool operator()(const ArcShape&) const { return true; }
        bool operator()(const PathShape& p) const { return p.path.measured(); }
        bool operator()(const EllipseShape& e) const { return e.arc.measured(); }
        bool operator()(const SplineShape& s) const { return s.curve->measured(); }
    } check;
    return std::visit(check, shape) && std::isfinite(curveLength(shape));
}

}  // namespace

std::optional<CurveShape> CurveReader::shape() const {
    refusal_.clear();
    // Numbers whose squares overflow are never fed to the measures.
    if (!(magnitude_ <= kLargestMeasure)) return refuse("it is too large to bridge");
    // Weights so small that a point times its weight leaves the doubles' full
    // precision would move the pieces' points.
    if (kind_ == CurveKind::Spline && std::any_of(weights_.begin(), weights_.end(), [](double w) {
            return w > 0 && w < 1 / kLargestMeasure;
        })) {
        return refuse("its weights are too small to compute with");
    }
    std::optional<CurveShape> made = makeShape();
    if (made && !measured(*made)) return refuse("its length cannot be measured");
    return made;
}

// The curve a reader draws through the fit points: bridged as the spline of
// control points it is, which its pieces are written as.
std::optional<CurveShape> CurveReader::fitPointShape() const {
    std::optional<NurbsData> data = splineThroughFitPoints(fitPoints_, startTangent_, endTangent_);
    if (!data) return refuse("it is given by fit points only, which make no curve to follow");
    return splineShape(std::make_shared<NurbsCurve>(std::move(*data)));
}

// Closed by its flag and by its ends: a gap may then run over the seam.
SplineShape CurveReader::splineShape(std::shared_ptr<NurbsCurve> curve) const {
    const Vec3 a = curve->pointAt(curve->data().first()), b = curve->pointAt(curve->data().last());
    const bool closed = (flags_ & 1) != 0 && norm(b - a) <= 1e-9 * std::max(1.0, curve->length());
    return SplineShape{std::move(curve), closed};
}

std::nullopt_t CurveReader::refuse(std::string why) const {
    refusal_ = std::move(why);
    return std::nullopt;
}

std::optional<CurveShape> CurveReader::makeShape() const {
    constexpr double kTwoPi = 6.283185307179586;
    switch (kind_) {
        case CurveKind::Circle:
            if (!(radius_ > 0)) return refuse("its radius is not above 0");
            return ArcShape{{x_, y_}, radius_, 0, kTwoPi, true, normal_, z_};
        case CurveKind::Arc: {
            if (!(radius_ > 0)) return refuse("its radius is not above 0");
            double sweep = std::fmod(end_ - start_, 360.0);
            if (sweep <= 0) sweep += 360;
            return ArcShape{{x_, y_}, radius_, start_ * kDegree, sweep * kDegree, false, normal_, z_};
        }
        case CurveKind::Ellipse: {
            const double major = std::sqrt(majorX_ * majorX_ + majorY_ * majorY_ + majorZ_ * majorZ_);
            if (!(major > 0)) return refuse("its major axis has no length");
            if (!(ratio_ > 0) || ratio_ > 1) return refuse("its axis ratio is not above 0 and at most 1");
            if (!(norm(normal_) > 0)) return refuse("its extrusion has no direction");
            return EllipseShape{EllipseArc(major, major * ratio_, paramStart_, paramEnd_),
                                {x_, y_, z_}, {majorX_, majorY_, majorZ_}, normal_, ratio_};
        }
        case CurveKind::LwPolyline:
            if (vertices_.size() < 2) return refuse("it has fewer than two vertices");
            return PathShape{BulgePath::copyOf(vertices_, (flags_ & 1) != 0), normal_, elevation_};
        case CurveKind::Polyline: return polylineShape();
        case CurveKind::Spline: {
            if (controlPoints_.empty() && !fitPoints_.empty()) return fitPointShape();
            const bool weighted = weights_.size() == controlPoints_.size();
            if (!weighted) unitWeights_.assign(controlPoints_.size(), 1.0);
            const std::vector<double>& weights = weighted ? weights_ : unitWeights_;
            // The curve of the SPLINE before, where no shape holds it any more, is
            // built anew in its storage.
            if (spline_ && spline_.use_count() == 1) {
                // Whoever held it last, on another thread, has let it go: what it did
                // with the curve happened before this.
                std::atomic_thread_fence(std::memory_order_acquire);
                if (!spline_->assign(degree_, knots_, controlPoints_, weights)) return refuse(spline_->data().fault());
            } else {
                NurbsData data;
                data.degree = degree_;
                data.knots = knots_;
                data.points = controlPoints_;
                data.weights = weights;
                if (!data.valid()) return refuse(data.fault());
                spline_ = std::make_shared<NurbsCurve>(std::move(data));
            }
            return splineShape(spline_);
        }
        case CurveKind::Line: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace talvor
