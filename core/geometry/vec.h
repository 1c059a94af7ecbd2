#pragma once

#include <cmath>

namespace talvor {

// Coordinates, lengths and radii beyond this have squares that overflow a
// double: a curve of such numbers cannot be measured.
constexpr double kLargestMeasure = 1e150;

struct Vec2 {
    double x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(double k, Vec2 a) { return {k * a.x, k * a.y}; }
// sqrt(x² + y²), as a LINE's length is measured; std::hypot, several times
// slower, only where the squares overflow.
inline double hypotenuse(double x, double y) {
    const double squares = x * x + y * y;
    return std::isfinite(squares) ? std::sqrt(squares) : std::hypot(x, y);
}
inline double distance(Vec2 a, Vec2 b) { return hypotenuse(b.x - a.x, b.y - a.y); }
// How far along segment ab (0 at a, 1 at b) its point nearest p lies; 0 on one of no length.
inline double nearestAlong(Vec2 a, Vec2 b, Vec2 p) {
    const double dx = b.x - a.x, dy = b.y - a.y, squared = dx * dx + dy * dy;
    if (!(squared > 0)) return 0;
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / squared;
    return t < 0 ? 0 : t > 1 ? 1 : t;
}

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(double k, Vec3 a) { return {k * a.x, k * a.y, k * a.z}; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Right-handed: x axis cross y axis gives the z axis; swapping the operands flips the sign.
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double norm(Vec3 a) { return std::sqrt(dot(a, a)); }

}  // namespace talvor
