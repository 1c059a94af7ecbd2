#include "line_bridge.h"

#include <cmath>

#include "number_text.h"

namespace talvor {

namespace {

bool takeNumber(double& target, std::string_view text) {
    const auto number = parseNumber(text);
    if (!number) return false;
    target = *number;
    return true;
}

// An end point's coordinate, and whether its text is the one its value is written as.
bool takePoint(LineEntity& line, unsigned group, double& target, std::string_view text) {
    // A second occurrence of the same coordinate marks the line as repeated; its value still
    // replaces the first.
    if (line.pointGroups & group) line.pointRepeated = true;
    line.pointGroups |= group;
    bool shortest = false;
    const auto number = parseNumber(text, shortest);
    if (!number) return false;
    target = *number;
    // The bit is cleared as well as set, so after a repeated group it describes the text whose
    // value was kept.
    line.shortestTexts = shortest ? line.shortestTexts | group : line.shortestTexts & ~group;
    return true;
}

}  // namespace

bool takeLineGroup(LineEntity& line, const GroupPair& pair) {
    switch (pair.group) {
        case 10: return takePoint(line, LineEntity::kStartX, line.x1, pair.value);
        case 20: return takePoint(line, LineEntity::kStartY, line.y1, pair.value);
        case 30: return takeNumber(line.z1, pair.value);
        case 11: return takePoint(line, LineEntity::kEndX, line.x2, pair.value);
        case 21: return takePoint(line, LineEntity::kEndY, line.y2, pair.value);
        case 31: return takeNumber(line.z2, pair.value);
        case 5: line.hasHandle = true; return true;
        case 67: line.paperSpace = isPaperSpaceFlag(pair); return true;
        default: return true;
    }
}

// Measured in the XY plane, without z: from (0, 0, 0) to (3, 4, 12) the length is 5.
void computeLength(LineEntity& line) {
    const double dx = line.x2 - line.x1;
    const double dy = line.y2 - line.y1;
    line.length = std::sqrt(dx * dx + dy * dy);
}

// Gives the direction from start to end in radians, counted counter-clockwise from 0 to 2 * pi.
// atan covers just the right half plane, so pi is added for dx < 0 and 2 * pi for the lower right:
// (-1, -1) gives 5 * pi / 4 and (1, -1) gives 7 * pi / 4. A line without extent gets 0.
void computeAngle(LineEntity& line) {
    const double dx = line.x2 - line.x1;
    const double dy = line.y2 - line.y1;
    // The quotient is formed only where dx is not 0, so vertical lines never divide by zero.
    if ((dy == 0 && dx > 0) || (dx > 0 && dy > 0)) line.angle = std::atan(dy / dx);
    else if (dy > 0 && dx == 0) line.angle = kPi / 2;
    else if (dx < 0) line.angle = kPi + std::atan(dy / dx);
    else if (dy < 0 && dx == 0) line.angle = (3 * kPi) / 2;
    else if (dy < 0 && dx > 0) line.angle = 2 * kPi + std::atan(dy / dx);
    else line.angle = 0;
}

// An uncut line has just its Start and End points, which need no direction, so no cosine or sine
// is worked out for it.
LineTrig lineTrig(const LineEntity& line, const SegmentPlan& plan) {
    if (plan.bridges == 0) return {};
    return {std::cos(line.angle), std::sin(line.angle)};
}

}  // namespace talvor
