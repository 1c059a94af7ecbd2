#!/usr/bin/python3
"""Converts a drawing with `talvor-cli --entities all` and measures every bridged
curve in the output with ezdxf, independently of the converter's own geometry:

- each source entity of model space is followed, in order, by its pieces (the
  first with its handle), as many as the bridge rule gives;
- each piece lies on its source between the positions the rule gives: its ends
  and points along it are within 1e-9 of the drawing's size of the source's
  points there, and its length is the stretch's to 1e-9 of the source's length,
  so the gaps are the bridge width long and no piece overlaps another;
- every group but the geometry and the handle is as in the source.

  /usr/bin/python3 check.py TALVOR_CLI INPUT WORK_DIR [TALVOR_CLI OPTIONS...]
"""
import math
import pathlib
import subprocess
import sys

import ezdxf
import numpy
from ezdxf.math import OCS, Vec3

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "bench"))
from ezdxf_bridge import gap_distances  # noqa: E402  the LINE rule, written again in Python

WIDTH, THRESHOLDS, EDGE = 5.0, (100.0, 200.0, 400.0, 600.0, 800.0), 40.0
NODES, WEIGHTS = numpy.polynomial.legendre.leggauss(20)
failures = []


def fail(text):
    failures.append(text)


class Part:
    """A smooth stretch of a curve: its length and its point at a length along it."""

    def __init__(self, length, point):
        self.length, self.point = length, point


def straight(a, b):
    return Part(a.distance(b), lambda s: a.lerp(b, s / a.distance(b)) if a.distance(b) > 0 else a)


def circular(centre, radius, start, sweep, to_wcs):
    def point(s):
        angle = start + s / radius * math.copysign(1, sweep)
        return to_wcs(Vec3(centre.x + radius * math.cos(angle), centre.y + radius * math.sin(angle), centre.z))
    return Part(radius * abs(sweep), point)


def numeric(point_at, speed, t0, t1, panels=400):
    """Length by Gauss-Legendre on many panels; a point by inverting it."""
    edges = numpy.linspace(t0, t1, panels + 1)
    def integral(a, b):
        half, mid = (b - a) / 2, (a + b) / 2
        return half * sum(w * speed(mid + half * x) for x, w in zip(NODES, WEIGHTS))
    cumulative = [0.0]
    for a, b in zip(edges[:-1], edges[1:]):
        cumulative.append(cumulative[-1] + integral(a, b))
    def point(s):
        i = max(0, min(panels - 1, int(numpy.searchsorted(cumulative, s)) - 1))
        lo, hi = edges[i], edges[i + 1]
        for _ in range(100):
            mid = (lo + hi) / 2
            if cumulative[i] + integral(edges[i], mid) < s:
                lo = mid
            else:
                hi = mid
        return point_at((lo + hi) / 2)
    return Part(cumulative[-1], point)


def bulge_segment(a, b, bulge, to_wcs):
    if bulge == 0 or a.distance(b) == 0:
        return Part(a.distance(b), lambda s: to_wcs(a.lerp(b, s / a.distance(b))) if a.distance(b) else to_wcs(a))
    sweep = 4 * math.atan(bulge)
    chord = a.distance(b)
    radius = chord / (2 * abs(math.sin(sweep / 2)))
    left = Vec3(-(b.y - a.y) / chord, (b.x - a.x) / chord, 0)
    centre = a.lerp(b, 0.5) + left * ((chord / 2) * math.cos(sweep / 2) / math.sin(sweep / 2))
    start = math.atan2(a.y - centre.y, a.x - centre.x)
    return circular(Vec3(centre.x, centre.y, a.z), radius, start, sweep, to_wcs)


class Curve:
    def __init__(self, parts, closed):
        self.parts, self.closed = parts, closed
        self.length = sum(p.length for p in parts)

    def point(self, s):
        if self.closed:
            s = s % self.length if self.length else 0
        for part in self.parts:
            if s <= part.length or part is self.parts[-1]:
                return part.point(min(max(s, 0.0), part.length))
            s -= part.length


def measured(entity):
    """The curve of an entity, or None when it is not one the converter bridges."""
    kind = entity.dxftype()
    if kind in ("ARC", "CIRCLE"):
        ocs = OCS(entity.dxf.extrusion)
        start = math.radians(entity.dxf.start_angle) if kind == "ARC" else 0.0
        sweep = (math.radians(entity.dxf.end_angle - entity.dxf.start_angle) % (2 * math.pi) or 2 * math.pi) \
            if kind == "ARC" else 2 * math.pi
        return Curve([circular(Vec3(entity.dxf.center), entity.dxf.radius, start, sweep, ocs.to_wcs)], kind == "CIRCLE")
    if kind == "LWPOLYLINE":
        ocs = OCS(entity.dxf.extrusion)
        z = entity.dxf.elevation
        points = [(Vec3(x, y, z), b) for x, y, _, _, b in entity.get_points("xyseb")]
        return polyline(points, entity.closed, ocs.to_wcs)
    if kind == "POLYLINE":
        if not entity.is_2d_polyline:
            return None
        ocs = OCS(entity.dxf.extrusion)
        points = [(Vec3(v.dxf.location), v.dxf.bulge) for v in entity.vertices]
        return polyline(points, entity.is_closed, ocs.to_wcs)
    if kind == "ELLIPSE":
        tool = entity.construction_tool()
        a, b = tool.major_axis.magnitude, tool.minor_axis.magnitude
        t0, t1 = tool.start_param, tool.end_param
        if t1 <= t0:
            t1 += 2 * math.pi
        full = abs(t1 - t0 - 2 * math.pi) < 1e-9
        return Curve([numeric(lambda t: next(iter(tool.vertices([t]))),
                              lambda t: math.hypot(a * math.sin(t), b * math.cos(t)), t0, t1)], full)
    if kind == "SPLINE":
        if not len(entity.control_points):
            return None
        tool = entity.construction_tool()
        knots = tool.knots()
        t0, t1 = knots[tool.degree], knots[len(knots) - tool.degree - 1]
        closed = bool(entity.dxf.flags & 1) and tool.point(t0).isclose(tool.point(t1), abs_tol=1e-9)
        return Curve([numeric(tool.point, lambda t: tool.derivative(t, 1)[1].magnitude, t0, t1, 1200)], closed)
    return None


def polyline(points, closed, to_wcs):
    pairs = list(zip(points, points[1:] + (points[:1] if closed else [])))
    return Curve([bulge_segment(a, b, bulge, to_wcs) for (a, bulge), (b, _) in pairs], closed)


def bridges(length):
    return sum(1 for t in THRESHOLDS if not length < t)


def stretches(curve, spline):
    """Where the pieces lie along the curve, by the bridge rule."""
    n = bridges(curve.length)
    if n == 0:
        return []
    if not curve.closed:
        ends = [0.0] + gap_distances(n, curve.length, WIDTH, EDGE) + [curve.length]
        return [(a, b) for a, b in zip(ends[0::2], ends[1::2]) if b - a > 0]
    spacing = curve.length / n
    out = []
    for k in range(n):
        a = (k + 0.5) * spacing + WIDTH / 2
        b = (k + 1.5) * spacing - WIDTH / 2
        if b > a:
            out += [(a, curve.length), (0.0, b - curve.length)] if spline and b > curve.length else [(a, b)]
    return out


GEOMETRY = {"handle", "start_angle", "end_angle", "start_param", "end_param", "flags", "count", "n_knots",
            "n_control_points", "n_fit_points"}


def attributes(entity):
    # R12 has no owners: ezdxf makes up new ones at each load.
    ignored = GEOMETRY | ({"owner"} if entity.doc.dxfversion <= "AC1009" else set())
    return {k: v for k, v in entity.dxfattribs().items() if k not in ignored}


def check_piece(source, curve, piece, stretch, extent, where):
    got = measured(piece)
    if got is None:
        fail(f"{where}: a {piece.dxftype()} that is no curve")
        return
    a, b = stretch
    if abs(got.length - (b - a)) > 1e-9 * curve.length:
        fail(f"{where}: {got.length} long, expected {b - a}")
    for f in (0.0, 0.25, 0.5, 0.75, 1.0):
        p, q = got.point(f * got.length), curve.point(a + f * (b - a))
        if p.distance(q) > 1e-9 * extent:
            fail(f"{where}: the point at {f} of the piece is {p}, {p.distance(q)} off the source's {q}")
            return
    expected = attributes(source)
    if attributes(piece) != expected:
        fail(f"{where}: groups {attributes(piece)}, expected {expected}")


def main():
    cli, source_path, work, *options = sys.argv[1:]
    output = pathlib.Path(work) / ("curves-" + pathlib.Path(source_path).name)
    run = subprocess.run([cli, "--entities", "all", *options, source_path, str(output)], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"talvor-cli failed: {run.stderr.strip()}")
    before, after = ezdxf.readfile(source_path), ezdxf.readfile(str(output))
    if after.audit().errors:
        fail(f"ezdxf auditor: {[e.message for e in after.audit().errors][:3]}")
    extent = max(1.0, (before.header.get("$EXTMAX", Vec3(1e3, 1e3)) - Vec3(before.header.get("$EXTMIN", (0, 0)))).magnitude)
    written = list(after.modelspace())
    at = 0
    for source in before.modelspace():
        curve = measured(source)
        plan = stretches(curve, source.dxftype() == "SPLINE") if curve else []
        count = max(1, len(plan))
        pieces = written[at:at + count]
        at += count
        where = f"{source.dxftype()} #{source.dxf.handle}"
        if len(pieces) < count or pieces[0].dxf.handle != source.dxf.handle:
            fail(f"{where}: its first piece is not where it was, with its handle")
            continue
        if not plan:
            if attributes(pieces[0]) != attributes(source):
                fail(f"{where}: changed, though it gets no bridge")
            continue
        for k, (piece, stretch) in enumerate(zip(pieces, plan)):
            check_piece(source, curve, piece, stretch, max(extent, curve.length), f"{where} piece {k}")
    if at != len(written):
        fail(f"{len(written) - at} entities more than the pieces expected")
    for text in failures:
        print(f"{source_path}: {text}", file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
