#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "bridge_gaps.h"
#include "bulge_path.h"
#include "ellipse_arc.h"
#include "nurbs_curve.h"

namespace talvor {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(EllipseArc, LengthsAgainstKnownValues) {
    const struct {
        const char* name;
        double major, minor, start, end, length;
    } cases[] = {
        {"circle", 3, 3, 0, 2 * kPi, 6 * kPi},
        {"half circle over 0", 3, 3, 1.5 * kPi, 0.5 * kPi, 3 * kPi},
        // The complete elliptic integral of the second kind, E(k^2 = 3/4) times 4a.
        {"2 by 1", 2, 1, 0, 2 * kPi, 9.688448220547675},
        {"quarter of 2 by 1", 2, 1, 0, kPi / 2, 9.688448220547675 / 4},
        {"flat", 1, 0.01, 0, 2 * kPi, 4.001098329722651},  // by 400,000 Gauss-Legendre points
        {"two turns: one", 3, 3, 0.5, 0.5 + 4 * kPi, 6 * kPi},
    };
    for (const auto& c : cases) {
        const EllipseArc arc(c.major, c.minor, c.start, c.end);
        EXPECT_NEAR(arc.length(), c.length, 1e-9 * c.length) << c.name;
    }
}

// Numbers no writer means are brought back to one turn: not a billion quarters
// to measure, nor an endless loop of turns to add.
TEST(EllipseArc, FarOffParametersStayWithinATurn) {
    const double end = 1e9 * 2 * kPi + kPi;
    EXPECT_NEAR(EllipseArc(3, 3, 0, end).length(), 3 * std::fmod(end, 2 * kPi), 1e-9);
    for (const double start : {1e20, -1e20, 1e300}) {
        const double length = EllipseArc(3, 3, start, 0).length();
        EXPECT_TRUE(length >= 0 && length <= 6 * kPi * (1 + 1e-9)) << start;
    }
}

TEST(EllipseArc, ParameterAtLengthInvertsTheLength) {
    const EllipseArc arc(5, 2, 0.3, 5.5);
    EXPECT_DOUBLE_EQ(arc.parameterAt(0), 0.3);
    for (double f : {0.1, 0.5, 0.77, 1.0}) {
        const double t = arc.parameterAt(f * arc.length());
        EXPECT_NEAR(EllipseArc(5, 2, 0.3, t).length(), f * arc.length(), 1e-9 * arc.length()) << f;
    }
    const EllipseArc full(5, 2, 0, 2 * kPi);
    EXPECT_TRUE(full.full());
    EXPECT_NEAR(full.parameterAt(1.25 * full.length()), 2 * kPi + full.parameterAt(0.25 * full.length()), 1e-12);
}

// A curve whose numbers are out of scale is given up at once, never split for ever.
TEST(ArcLengthTable, GivesUpOnSpeedsItCannotMeasure) {
    const struct {
        const char* name;
        ArcLengthTable::Speed speed;
    } cases[] = {
        {"not a number", [](const double*, double* v, int n) { std::fill(v, v + n, std::nan("")); }},
        {"infinite", [](const double*, double* v, int n) { std::fill(v, v + n, HUGE_VAL); }},
        // Noise that no rule meets: each panel's estimate misses its tolerance.
        {"never smooth", [](const double* at, double* v, int n) {
             for (int i = 0; i < n; ++i) v[i] = 1 + std::fmod(std::abs(at[i]) * 1e15, 1.0);
         }},
    };
    for (const auto& c : cases) {
        const ArcLengthTable table(c.speed, {0, 1});
        EXPECT_FALSE(table.measured()) << c.name;
    }
    EXPECT_TRUE(ArcLengthTable([](const double*, double* v, int n) { std::fill(v, v + n, 2.0); }, {0, 1}).measured());
    EXPECT_FALSE(EllipseArc(1.5e308, 1e308, 0, 6.283185307179586).measured());
    EXPECT_FALSE(BulgePath({{{0, 0}, 0, 0, 1e-308}, {{500, 0}}}, false).measured());
    EXPECT_TRUE(BulgePath({{{0, 0}, 0, 0, 1e-3}, {{500, 0}}}, false).measured());
}

// What rounding leaves of a gap at an end, or of a piece, is no gap and no piece.
TEST(GapPlans, SliversAreTrimmed) {
    const struct {
        const char* name;
        bool closed;
        std::vector<Stretch> pieces, trimmed;
    } cases[] = {
        {"a gap touching the end", false, {{0, 100 - 1e-13}}, {{0, 100}}},
        {"a gap touching the start", false, {{1e-13, 60}, {65, 100}}, {{0, 60}, {65, 100}}},
        {"a piece of no length", false, {{0, 40}, {45, 45 + 1e-12}, {50, 100}}, {{0, 40}, {50, 100}}},
        {"over a closed start by a sliver", true, {{10, 50}, {55, 100 + 1e-13}}, {{10, 50}, {55, 100}}},
        {"starting a sliver before a closed end", true, {{10, 50}, {100 - 1e-13, 105}}, {{10, 50}, {0, 5}}},
        {"real gaps stay", true, {{2.5, 47.5}, {52.5, 102.5}}, {{2.5, 47.5}, {52.5, 102.5}}},
    };
    for (const auto& c : cases) {
        std::vector<Stretch> pieces = c.pieces;
        trimSlivers(pieces, 100, c.closed);
        ASSERT_EQ(pieces.size(), c.trimmed.size()) << c.name;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_DOUBLE_EQ(pieces[i].from, c.trimmed[i].from) << c.name;
            EXPECT_DOUBLE_EQ(pieces[i].to, c.trimmed[i].to) << c.name;
        }
    }
}

TEST(BulgePath, LengthsOfArcsAndLines) {
    const struct {
        const char* name;
        std::vector<PathVertex> vertices;
        bool closed;
        double length;
    } cases[] = {
        {"a circle of two bulges", {{{0, 0}, 0, 0, 1}, {{2, 0}, 0, 0, 1}}, true, 2 * kPi},
        {"a quarter arc", {{{1, 0}, 0, 0, std::tan(kPi / 8)}, {{0, 1}}}, false, kPi / 2},
        {"clockwise quarter", {{{0, 1}, 0, 0, -std::tan(kPi / 8)}, {{1, 0}}}, false, kPi / 2},
        {"zero-length segment with a bulge", {{{0, 0}}, {{3, 4}, 0, 0, 5}, {{3, 4}}, {{3, 8}}}, false, 9},
        {"closed square", {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, true, 4},
    };
    for (const auto& c : cases) EXPECT_NEAR(BulgePath(c.vertices, c.closed).length(), c.length, 1e-12) << c.name;
}

TEST(BulgePath, PiecesCutArcsAndWidthsAndRunOverTheStart) {
    // A square with a 2-to-4 wide first side; the piece runs from the middle of
    // the last side over the start to the middle of the first.
    const BulgePath square({{{0, 0}, 2, 4, 0}, {{10, 0}}, {{10, 10}}, {{0, 10}}}, true);
    const auto piece = square.piece({35, 45});
    ASSERT_EQ(piece.size(), 3u);
    EXPECT_NEAR(piece[0].point.x, 0, 1e-12);
    EXPECT_NEAR(piece[0].point.y, 5, 1e-12);
    EXPECT_NEAR(piece[1].point.x, 0, 1e-12);
    EXPECT_NEAR(piece[1].point.y, 0, 1e-12);
    EXPECT_DOUBLE_EQ(piece[1].startWidth, 2);
    EXPECT_DOUBLE_EQ(piece[1].endWidth, 3);
    EXPECT_NEAR(piece[2].point.x, 5, 1e-12);
    // Half of a semicircle is a quarter: its bulge is tan(pi / 8).
    const BulgePath half({{{-1, 0}, 0, 0, -1}, {{1, 0}}}, false);
    const auto quarter = half.piece({0, kPi / 2});
    ASSERT_EQ(quarter.size(), 2u);
    EXPECT_NEAR(quarter[0].bulge, -std::tan(kPi / 8), 1e-12);
    EXPECT_NEAR(quarter[1].point.x, 0, 1e-12);
    EXPECT_NEAR(quarter[1].point.y, 1, 1e-12);
    EXPECT_NEAR(BulgePath(quarter, false).length(), kPi / 2, 1e-12);
}

// A path made in the storage an ended one gave back is the path made anew, and a
// piece that takes an arc whole keeps its bulge as it is.
TEST(BulgePath, CopiedIntoSpareStorageAndWholeArcsKept) {
    { const BulgePath longer = BulgePath::copyOf(std::vector<PathVertex>(20, PathVertex{{1, 2}}), false); }
    constexpr double kBulge = 0.414213562373095;
    const std::vector<PathVertex> rounded = {{{2, 0}}, {{8, 0}, 0, 0, kBulge}, {{10, 2}}, {{10, 8}}, {{0, 8}}};
    const BulgePath copied = BulgePath::copyOf(rounded, true);
    const BulgePath made(rounded, true);
    ASSERT_EQ(copied.vertices().size(), rounded.size());
    EXPECT_EQ(copied.length(), made.length());
    EXPECT_NEAR(made.length(), 6 + kPi + 6 + 10 + std::hypot(2.0, 8.0), 1e-12);
    const auto piece = made.piece({1, 15});
    ASSERT_EQ(piece.size(), 4u);
    EXPECT_EQ(piece[1].bulge, kBulge);
    EXPECT_EQ(piece[2].bulge, 0);
}

// A quarter of the unit circle as a rational quadratic curve.
NurbsData quarterCircle() {
    NurbsData data;
    data.degree = 2;
    data.knots = {0, 0, 0, 1, 1, 1};
    data.points = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    data.weights = {1, std::sqrt(0.5), 1};
    return data;
}

TEST(NurbsCurve, LengthOfARationalArc) {
    const NurbsCurve quarter(quarterCircle());
    EXPECT_NEAR(quarter.length(), kPi / 2, 1e-12);
    const Vec3 middle = quarter.pointAt(quarter.parameterAt(kPi / 4));
    EXPECT_NEAR(middle.x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(middle.y, std::sqrt(0.5), 1e-12);
}

// The length from the span polynomials against a sum of chords on points from
// the basis functions: rational, and with every weight the same (a polynomial
// curve, measured through its derivative), unequal spans, a double knot,
// degrees 1 to 5.
TEST(NurbsCurve, LengthAgreesWithFineChords) {
    const std::vector<double> weightSets[] = {
        {1, 2, 1, 0.5, 1, 3, 1}, std::vector<double>(7, 1), std::vector<double>(7, 2.5)};
    for (const std::vector<double>& weights : weightSets) {
        for (int degree = 1; degree <= 5; ++degree) {
            NurbsData data;
            data.degree = degree;
            data.points = {{0, 0, 0}, {1, 3, 0}, {3, -1, 1}, {5, 4, 0}, {7, 0, 2}, {9, 2, 0}, {10, 0, 0}};
            data.weights = weights;
            data.knots.assign(static_cast<std::size_t>(degree) + 1, 0);
            // A double knot only where the degree keeps the curve whole there.
            const std::vector<double> inner{0.3, 1.1, degree > 1 ? 1.1 : 1.6, 2.9, 3.0, 3.7};
            const auto innerUsed = static_cast<std::ptrdiff_t>(data.points.size()) - degree - 1;
            data.knots.insert(data.knots.end(), inner.end() - innerUsed, inner.end());
            data.knots.insert(data.knots.end(), static_cast<std::size_t>(degree) + 1, 4);
            ASSERT_TRUE(data.valid()) << degree;
            const NurbsCurve curve(data);
            constexpr int kChords = 400000;
            double chords = 0;
            Vec3 last = curve.pointAt(0);
            for (int i = 1; i <= kChords; ++i) {
                const Vec3 p = curve.pointAt(4.0 * i / kChords);
                chords += norm(p - last);
                last = p;
            }
            EXPECT_NEAR(curve.length(), chords, 1e-8 * chords) << "degree " << degree << ", weights " << weights[1];
        }
    }
}

// A rational cubic over unequal spans.
NurbsData rationalCubic() {
    NurbsData data;
    data.degree = 3;
    data.knots = {0, 0, 0, 0, 1, 2, 2.5, 4, 4, 4, 4};
    data.points = {{0, 0, 0}, {1, 3, 0}, {3, -1, 1}, {5, 4, 0}, {7, 0, 2}, {9, 2, 0}, {10, 0, 0}};
    data.weights = {1, 2, 1, 0.5, 1, 1, 1};
    return data;
}

TEST(NurbsCurve, APieceLiesOnTheCurve) {
    const NurbsCurve curve(rationalCubic());
    for (const auto& [from, to] : {std::pair{0.0, 4.0}, {0.5, 1.0}, {1.0, 2.0}, {0.7, 3.9}}) {
        const NurbsCurve piece(curve.piece(from, to));
        for (double f : {0.0, 0.3, 0.5, 1.0}) {
            const Vec3 a = piece.pointAt(from + f * (to - from));
            const Vec3 b = curve.pointAt(from + f * (to - from));
            EXPECT_NEAR(norm(a - b), 0, 1e-12) << from << "-" << to << " at " << f;
        }
    }
    // Unclamped knots, as a periodic spline has them.
    NurbsData periodic;
    periodic.degree = 3;
    periodic.knots = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    periodic.points = {{0, 0, 0}, {4, 0, 0}, {5, 3, 0}, {2, 5, 0}, {-1, 3, 0}, {0, 0, 0}, {4, 0, 0}, {5, 3, 0}};
    periodic.weights.assign(8, 1);
    const NurbsCurve loop(periodic);
    const NurbsCurve part(loop.piece(3.5, 7));
    EXPECT_NEAR(norm(part.pointAt(3.5) - loop.pointAt(3.5)), 0, 1e-12);
    EXPECT_NEAR(norm(part.pointAt(7) - loop.pointAt(7)), 0, 1e-12);
    EXPECT_NEAR(part.length() + NurbsCurve(loop.piece(3, 3.5)).length() + NurbsCurve(loop.piece(7, 8)).length(),
                loop.length(), 1e-9 * loop.length());
}

// The parameter at a length, measured back as the length of the piece up to it:
// positions all along a curve whose speed varies (a rational one, a polynomial
// one with a near-cusp), each found to far below 1e-9 of the length, whether its
// Newton steps are measured from the panel's start or from the step before.
TEST(NurbsCurve, ParameterAtLengthInvertsTheLength) {
    const NurbsData rational = rationalCubic();
    NurbsData cusp = rational;
    cusp.points = {{0, 0, 0}, {4, 4, 0}, {4.001, 4, 0}, {0, 4.002, 0}, {7, 0, 0}, {9, 2, 0}, {10, 0, 0}};
    cusp.weights.assign(7, 1);
    for (const NurbsData& data : {rational, cusp}) {
        const NurbsCurve curve(data);
        for (int i = 1; i < 100; ++i) {
            const double s = curve.length() * i / 100;
            const double t = curve.parameterAt(s);
            EXPECT_NEAR(NurbsCurve(curve.piece(data.first(), t)).length(), s, 1e-11 * curve.length()) << i;
        }
    }
}

// A curve built anew in another's storage measures as one made from its data,
// whatever the curve before was; data that make no curve are refused.
TEST(NurbsCurve, AssignedInPlaceMeasuresAsANewCurve) {
    NurbsData polynomial = rationalCubic();
    polynomial.weights.assign(polynomial.points.size(), 1);
    NurbsCurve reused(quarterCircle());
    for (const NurbsData& data : {rationalCubic(), polynomial, quarterCircle()}) {
        ASSERT_TRUE(reused.assign(data.degree, data.knots, data.points, data.weights));
        const NurbsCurve fresh(data);
        EXPECT_EQ(reused.length(), fresh.length());
        for (double share : {0.1, 0.5, 0.9}) {
            EXPECT_EQ(reused.parameterAt(share * fresh.length()), fresh.parameterAt(share * fresh.length())) << share;
        }
    }
    NurbsData broken = rationalCubic();
    broken.knots.pop_back();
    EXPECT_FALSE(reused.assign(broken.degree, broken.knots, broken.points, broken.weights));
}

TEST(GapPlans, ClosedCurvesAreBridgedEvenlyFromHalfASpacing) {
    const BridgeSettings defaults;
    const struct {
        double length;
        int bridges;
        std::vector<Stretch> pieces;
    } cases[] = {
        {99, 0, {}},
        {100, 1, {{52.5, 147.5}}},
        {400, 3, {{69.1666666666667, 197.5}, {202.5, 330.8333333333333}, {335.8333333333333, 464.1666666666667}}},
    };
    for (const auto& c : cases) {
        const GapPlan plan = planClosedCurve(c.length, defaults);
        EXPECT_EQ(plan.bridges, c.bridges) << c.length;
        ASSERT_EQ(plan.pieces.size(), c.pieces.size()) << c.length;
        for (std::size_t k = 0; k < c.pieces.size(); ++k) {
            EXPECT_NEAR(plan.pieces[k].from, c.pieces[k].from, 1e-9) << c.length << " " << k;
            EXPECT_NEAR(plan.pieces[k].to, c.pieces[k].to, 1e-9) << c.length << " " << k;
        }
    }
    // Gaps that would take more than a quarter of the curve are fewer, down to none, and counted.
    BridgeSettings wide;
    wide.bridgeWidth = 50;
    wide.thresholds = {50, 60, 70, 80, 90};
    wide.edgeDistance = 25;
    EXPECT_TRUE(planClosedCurve(100, wide).pieces.empty());
    EXPECT_EQ(planClosedCurve(100, wide).bridges, 0);
    EXPECT_EQ(planClosedCurve(100, wide).overQuarter, 5);
    wide.bridgeWidth = 10;
    EXPECT_EQ(planClosedCurve(100, wide).bridges, 2);
    EXPECT_EQ(planClosedCurve(100, wide).overQuarter, 3);
}

TEST(GapPlans, OpenCurvesFollowTheLineRule) {
    const GapPlan plan = planOpenCurve(300, {});
    EXPECT_EQ(plan.bridges, 2);
    ASSERT_EQ(plan.pieces.size(), 3u);
    EXPECT_DOUBLE_EQ(plan.pieces[0].to, 37.5);
    EXPECT_DOUBLE_EQ(plan.pieces[1].from, 42.5);
    EXPECT_DOUBLE_EQ(plan.pieces[2].to, 300);
    EXPECT_TRUE(planOpenCurve(99, {}).pieces.empty());
}

// The placement rules on a plain curve; a LINE's ends are its corners.
TEST(GapPlans, SpacingAndCornersPlaceTheCentres) {
    const auto centres = [](const GapPlan& plan, double length, bool closed) {
        std::vector<double> out;
        for (std::size_t k = 0; k + 1 < plan.pieces.size() || (closed && k < plan.pieces.size()); ++k) {
            const double end = plan.pieces[k].to;
            out.push_back(end + 2.5);
            if (closed && k + 1 == plan.pieces.size()) out.back() = std::fmod(end + 2.5, length);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    BridgeSettings s;
    s.spacing = 300;
    const GapPlan spaced = planOpenCurve(2000, s);  // ceil(2000 / 300) = 7, more than five
    EXPECT_EQ(spaced.bridges, 7);
    EXPECT_EQ(centres(spaced, 2000, false).front(), 40);
    EXPECT_NEAR(centres(spaced, 2000, false)[1], 40 + 1920.0 / 6, 1e-9);
    BridgeSettings corners;
    corners.cornerClearance = 10;
    const std::vector<double> withStart{0, 300, 600, 900};  // a square's corners, its start one of them
    const GapPlan moved = planClosedCurve(1200, corners, withStart);
    EXPECT_EQ(moved.bridges, 5);
    EXPECT_EQ(moved.leftOut, 0);
    EXPECT_EQ(centres(moved, 1200, true), (std::vector<double>{120, 360, 587.5, 840, 1080}));
    corners.cornerClearance = 1000;
    const GapPlan none = planClosedCurve(1200, corners, withStart);
    EXPECT_EQ(none.leftOut, 5);
    EXPECT_TRUE(none.pieces.empty());  // every bridge left out: the curve stays whole
}

// A stretch another cut follows takes no gap: a bridge moves just off it, within
// its own stretch, or is left out and counted apart from the corners' ones.
TEST(GapPlans, GapsKeepOffStretchesCutTwice) {
    const auto gapsOf = [](const GapPlan& plan, double length, bool closed) {
        std::vector<double> out;
        for (const Stretch& g : gapsBetween(plan.pieces, length, closed)) out.push_back((g.from + g.to) / 2);
        return out;
    };
    const BridgeSettings s;  // width 5, edge 40: a 300 long curve gets bridges at 40 and 260
    const std::vector<Stretch> overFirst{{30, 45}};
    EXPECT_EQ(gapsOf(planOpenCurve(300, s, {}, overFirst), 300, false), (std::vector<double>{47.5, 260}));
    const std::vector<Stretch> touching{{0, 37.5}, {262.5, 300}};  // gaps may touch a shared stretch
    EXPECT_EQ(gapsOf(planOpenCurve(300, s, {}, touching), 300, false), (std::vector<double>{40, 260}));
    const std::vector<Stretch> most{{0, 290}};
    const GapPlan leftOut = planOpenCurve(300, s, {}, most);
    EXPECT_EQ(leftOut.leftOutShared, 1);  // the first has no place before the second's stretch
    EXPECT_EQ(leftOut.leftOut, 0);
    EXPECT_EQ(gapsOf(leftOut, 300, false), (std::vector<double>{292.5}));
    // A closed curve's shared stretch may run over its start.
    const std::vector<Stretch> overStart{{0, 80}, {290, 300}};  // bridges at 75 and 225 without it
    EXPECT_EQ(gapsOf(planClosedCurve(300, s, {}, overStart), 300, true), (std::vector<double>{82.5, 225}));
}

TEST(BulgePath, CornersWhereTheDirectionTurns) {
    // A rounded rectangle turns smoothly; a square with one rounded corner has three sharp ones.
    std::vector<PathVertex> rounded;
    for (const auto& [x, y, b] : {std::tuple{10.0, 0.0, 0.0}, {90.0, 0.0, 0.4142135623730951}, {100.0, 10.0, 0.0},
                                  {100.0, 90.0, 0.4142135623730951}, {90.0, 100.0, 0.0},
                                  {10.0, 100.0, 0.4142135623730951}, {0.0, 90.0, 0.0},
                                  {0.0, 10.0, 0.4142135623730951}}) {
        rounded.push_back({{x, y}, 0, 0, b});
    }
    EXPECT_TRUE(BulgePath(rounded, true).corners(30).empty());
    std::vector<PathVertex> square{{{0, 0}}, {{100, 0}}, {{100, 0}}, {{100, 100}}, {{0, 100}}};
    EXPECT_EQ(BulgePath(square, false).corners(30), (std::vector<double>{100, 200}));  // the repeated vertex once
    EXPECT_EQ(BulgePath(square, true).corners(30), (std::vector<double>{0, 100, 200, 300}));
    EXPECT_EQ(BulgePath(square, true).corners(90), (std::vector<double>{}));  // a right angle is not above 90
}

}  // namespace
}  // namespace talvor
