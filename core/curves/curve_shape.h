#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bulge_path.h"
#include "curve_kinds.h"
#include "ellipse_arc.h"
#include "entity_report.h"
#include "group_pair.h"
#include "nurbs_curve.h"

namespace talvor {

// A circle (whole) or an arc in its object coordinates: centre, radius, the start
// angle and the sweep counter-clockwise, both in radians.
struct ArcShape {
    Vec2 centre;
    double radius = 0;
    double start = 0;
    double sweep = 0;
    bool circle = false;
    Vec3 normal{0, 0, 1};  // the extrusion that gives its object coordinates
    double elevation = 0;  // its centre's Z in those coordinates
};

struct PathShape {
    BulgePath path;
    Vec3 normal{0, 0, 1};
    double elevation = 0;  // the Z of its plane in object coordinates (a 2-D polyline's)
};

struct EllipseShape {
    EllipseArc arc;
    Vec3 centre, major, normal{0, 0, 1};
    double ratio = 1;
};

struct SplineShape {
    std::shared_ptr<const NurbsCurve> curve;
    bool closed = false;
};

// The geometry of one bridgeable entity, measured along its length.
using CurveShape = std::variant<ArcShape, PathShape, EllipseShape, SplineShape>;

double curveLength(const CurveShape& shape);
bool curveClosed(const CurveShape& shape);
// Where the curve turns by more than `degrees`, as lengths along it: the vertices
// of a polyline; arcs, ellipses and splines turn smoothly.
std::vector<double> curveCorners(const CurveShape& shape, double degrees);

// Where the curve starts and ends, in the XY plane of the world: what joins it to others.
struct CurveEnds {
    Vec2 start, end;
};
CurveEnds curveEnds(const CurveShape& shape);

// The directions the curve leaves its start and reaches its end in, in the XY
// plane of the world, radians: what tells a corner where two curves meet.
struct CurveDirections {
    double start = 0, end = 0;
};
CurveDirections curveDirections(const CurveShape& shape);

// Points along the curve in the world's XY plane, close enough to tell what lies
// inside it (a 256th of a turn, 32 points a knot span); a closed curve ends where it began.
std::vector<Vec2> curveOutline(const CurveShape& shape);

// The area between the curve and its chord in the world's XY plane, positive where
// the curve runs counter-clockwise round it (its end back to its start by the
// chord): what tells, with the chords, which way a ring of curves turns.
double curveChordArea(const CurveShape& shape);

// The box round the curve in the world's XY plane: exact for arcs, circles and
// flat polylines (their arcs' extremes), from the outline for the others.
struct CurveBox {
    Vec2 low, high;
};
CurveBox curveBox(const CurveShape& shape);

// An ARC, CIRCLE, polyline or ELLIPSE whose extrusion is the Z axis either way,
// as lines and arcs in the world's XY plane; nullopt for splines and tilted curves.
std::optional<Drawing> curveDrawing(const CurveShape& shape);

// The point at a length along the curve, in the world's XY plane; on a closed
// curve the length may run on past its start.
Vec2 curvePointAt(const CurveShape& shape, double s);

// A point of an entity's object coordinates in world coordinates, by the DXF
// arbitrary axis rule for its extrusion.
Vec3 objectToWorld(Vec3 point, Vec3 normal);

// Collects what the geometry of one entity of a bridgeable kind other than LINE
// needs, group by group as the entity passes (a POLYLINE with its VERTEXes and
// SEQEND included), and tells where the entity ends.
class CurveReader {
public:
    void start(CurveKind kind);
    // One pair after the entity's first; false when a number of its geometry is no number.
    bool take(const GroupPair& pair);
    // A group 0 pair ends the entity unless it is a POLYLINE's VERTEX or SEQEND.
    bool endsEntity(const GroupPair& pair) const;

    CurveKind kind() const { return kind_; }
    bool paperSpace() const { return paperSpace_; }
    // The sum of the sizes of every number taken: where it is finite, so are the pieces' numbers.
    double magnitude() const { return magnitude_; }
    // The geometry, or nullopt when the entity is not one that is cut as a curve
    // (a 3-D or mesh POLYLINE, a fitted one, a SPLINE whose data do not make a curve)
    // or cannot be measured, when refusal() says why.
    std::optional<CurveShape> shape() const;
    // Why the last shape() gave none although the entity is a curve of its kind:
    // its numbers are out of scale, or do not make a curve. Empty when it is
    // simply not cut as a curve (a 3-D or mesh POLYLINE, a fitted one).
    std::string_view refusal() const { return refusal_; }
    // What a reader draws of a curve refused for its numbers, seen from above: a
    // 3-D POLYLINE through its vertices, a SPLINE through its fit points. Empty
    // where there is nothing to follow.
    std::vector<Vec2> refusedOutline() const;

private:
    enum class Part { Header, Vertex, SequenceEnd };
    // A number read, into `target` and the sum of magnitudes; false for none.
    bool keepNumber(double& target, std::optional<double> number);
    bool takeNumber(double& target, std::string_view text);
    // Noting too whether the text is the one the value is written as.
    bool takeNumber(double& target, std::string_view text, bool& shortest);
    bool takeArc(const GroupPair& pair);
    bool takeEllipse(const GroupPair& pair);
    bool takeLwPolyline(const GroupPair& pair);
    bool takePolyline(const GroupPair& pair);
    bool takeVertex(PathVertex& vertex, const GroupPair& pair);
    bool takeSpline(const GroupPair& pair);
    std::optional<CurveShape> makeShape() const;
    std::optional<CurveShape> fitPointShape() const;
    SplineShape splineShape(std::shared_ptr<NurbsCurve> curve) const;
    std::optional<CurveShape> polylineShape() const;
    // No shape, and why: its data make no curve of its kind.
    std::nullopt_t refuse(std::string why) const;

    CurveKind kind_ = CurveKind::Arc;
    Part part_ = Part::Header;
    bool paperSpace_ = false;
    double magnitude_ = 0;
    int flags_ = 0;
    double x_ = 0, y_ = 0, radius_ = 0, start_ = 0, end_ = 360;
    double majorX_ = 1, majorY_ = 0, majorZ_ = 0, ratio_ = 1, paramStart_ = 0, paramEnd_ = 6.283185307179586;
    double z_ = 0;
    double elevation_ = 0;  // an LWPOLYLINE's (38), a 2-D POLYLINE's (its header's 30)
    Vec3 normal_{0, 0, 1};
    double defaultStartWidth_ = 0, defaultEndWidth_ = 0;
    std::vector<PathVertex> vertices_;
    mutable std::vector<int> vertexFlags_;  // of a POLYLINE's vertices, where given
    double firstZ_ = 0;                     // of a POLYLINE's first vertex with a Z
    bool zSeen_ = false, zDiffers_ = false;
    int degree_ = 3;
    std::vector<double> knots_, weights_;
    std::vector<Vec3> controlPoints_;
    // A spline given by fit points alone, with the end tangents where given.
    std::vector<Vec3> fitPoints_;
    std::optional<Vec3> startTangent_, endTangent_;
    // What shape() keeps from SPLINE to SPLINE: the last curve, and the weights of
    // one without its own.
    mutable std::shared_ptr<NurbsCurve> spline_;
    mutable std::vector<double> unitWeights_;
    mutable std::string refusal_;
};

}  // namespace talvor
