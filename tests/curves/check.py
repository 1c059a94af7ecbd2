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

  /usr/bin/python3 check.py TALVOR_CLI INPUT WORK_DIR [--scaled] [--contours]

With --contours the entities are joined into contours here too (ends within
1e-6 of the drawing's size on one layer, exactly two at a point), the rule is
applied to each contour's length, and each entity's pieces are checked where
its contour's pieces cross it; an entity wholly in a gap has none.

With --scaled the settings are scaled to the drawing's longest curve (thresholds
at 5 % to 40 % of it), so that a drawing in any units gets bridges.
"""
import math
import pathlib
import re
import subprocess
import sys

import ezdxf
import numpy
from ezdxf.math import OCS, Vec3

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "bench"))
from ezdxf_bridge import gap_distances  # noqa: E402  the LINE rule, written again in Python
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "conformance"))
from audit_kinds import audit_errors  # noqa: E402

WIDTH, THRESHOLDS, EDGE = 5.0, (100.0, 200.0, 400.0, 600.0, 800.0), 40.0
NODES, WEIGHTS = numpy.polynomial.legendre.leggauss(20)
failures = []


# Settings scaled to a real drawing's size D: thresholds at 1 %, 2 %, 5 %, 10 % and 20 % of D.
SCALED_FRACTIONS = (0.01, 0.02, 0.05, 0.1, 0.2)


def scaled_settings(size):
    """The thresholds, the width and the options for a drawing of that size."""
    thresholds = [size * f for f in SCALED_FRACTIONS]
    width = thresholds[0] / 10
    edge = (thresholds[1] - width) / 4
    return thresholds, width, ["--width", repr(width), "--thresholds", ",".join(map(repr, thresholds)),
                               "--edge", repr(edge)]


def size_of(curves):
    """The diagonal of the box round the curves' ends and middles: a drawing's size D."""
    points = [c.point(s) for c in curves for s in (0, c.length / 2, c.length)]
    if not points:
        return 0.0
    lo = Vec3(min(p.x for p in points), min(p.y for p in points))
    hi = Vec3(max(p.x for p in points), max(p.y for p in points))
    return lo.distance(hi)


def at_least_option(args):
    """The PERCENT of --at-least PERCENT taken out of the arguments; 0 without it."""
    if "--at-least" not in args:
        return 0.0
    at = args.index("--at-least")
    least = float(args[at + 1])
    del args[at:at + 2]
    return least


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


def numeric(point_at, speed, breaks, per_stretch=16):
    """Length by Gauss-Legendre on panels between the breaks (where the speed may
    not be smooth); a point by inverting it."""
    edges = [breaks[0]]
    for a, b in zip(breaks[:-1], breaks[1:]):
        if b > a:
            edges += list(numpy.linspace(a, b, per_stretch + 1)[1:])
    panels = len(edges) - 1
    def integral(a, b):
        half, mid = (b - a) / 2, (a + b) / 2
        return half * sum(w * speed(mid + half * x) for x, w in zip(NODES, WEIGHTS))
    cumulative = [0.0]
    for a, b in zip(edges[:-1], edges[1:]):
        cumulative.append(cumulative[-1] + integral(a, b))
    def point(s):
        i = max(0, min(panels - 1, int(numpy.searchsorted(cumulative, s)) - 1))
        lo, hi = edges[i], edges[i + 1]
        span = cumulative[i + 1] - cumulative[i]
        t = lo + (hi - lo) * ((s - cumulative[i]) / span if span > 0 else 0)
        # Newton's method inside the panel, halving where a step would leave it.
        for _ in range(50):
            miss = cumulative[i] + integral(edges[i], t) - s
            if abs(miss) <= 1e-13 * max(1.0, cumulative[-1]):
                break
            lo, hi = (lo, t) if miss > 0 else (t, hi)
            v = speed(t)
            step = t - miss / v if v > 0 else (lo + hi) / 2
            t = step if lo < step < hi else (lo + hi) / 2
        return point_at(t)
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


def polyline_path(entity):
    """The path a reader draws of a POLYLINE, as the converter bridges it: a 2-D one
    (curve-fitted too) through every vertex with its bulge, a spline-fitted one
    through its spline's vertices (flag 8) in straight steps, a 3-D one whose
    vertices share one Z as it lies; None for meshes and fitted 3-D ones."""
    flags = entity.dxf.flags
    if flags & (16 | 64) or (flags & 8 and flags & (2 | 4)):
        return None
    vertices = list(entity.vertices)
    if flags & 8:
        if len({v.dxf.location[2] for v in vertices}) > 1:
            return None
        return polyline([(Vec3(v.dxf.location), 0) for v in vertices], entity.is_closed, lambda p: p)
    if flags & 4:
        vertices = [v for v in vertices if v.dxf.flags & 8]
        bulges = [0] * len(vertices)
    else:
        if not flags & 2 and any(v.dxf.flags & (1 | 8 | 16) for v in vertices):
            return None
        bulges = [v.dxf.bulge for v in vertices]
    if len(vertices) < 2:
        return None
    ocs = OCS(entity.dxf.extrusion)
    return polyline([(Vec3(v.dxf.location), b) for v, b in zip(vertices, bulges)], entity.is_closed, ocs.to_wcs)


def measured(entity):
    """The curve of an entity, or None when it is not one the converter bridges."""
    kind = entity.dxftype()
    if kind == "LINE":
        # Measured in the XY plane, Z following along.
        a, b = Vec3(entity.dxf.start), Vec3(entity.dxf.end)
        flat = a.vec2.distance(b.vec2)
        return Curve([Part(flat, lambda s: a.lerp(b, s / flat) if flat > 0 else a)], False)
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
        return polyline(points, bool(entity.dxf.flags & 1), ocs.to_wcs)
    if kind == "POLYLINE":
        return polyline_path(entity)
    if kind == "ELLIPSE":
        tool = entity.construction_tool()
        a, b = tool.major_axis.magnitude, tool.minor_axis.magnitude
        t0, t1 = tool.start_param, tool.end_param
        if t1 <= t0:
            t1 += 2 * math.pi
        full = abs(t1 - t0 - 2 * math.pi) < 1e-9
        quarters = [t0] + [q * math.pi / 2 for q in range(math.ceil(t0 / (math.pi / 2)), 9)
                           if t0 < q * math.pi / 2 < t1] + [t1]
        return Curve([numeric(lambda t: next(iter(tool.vertices([t]))),
                              lambda t: math.hypot(a * math.sin(t), b * math.cos(t)), quarters, 64)], full)
    if kind == "SPLINE":
        # One of fit points alone is followed as ezdxf draws it (cubic, through
        # them, chord-length parameters, the end tangents given or estimated).
        if not len(entity.control_points) and len(entity.fit_points) < 2:
            return None
        tool = entity.construction_tool()
        knots = tool.knots()
        t0, t1 = knots[tool.degree], knots[len(knots) - tool.degree - 1]
        closed = bool(entity.dxf.flags & 1) and tool.point(t0).isclose(tool.point(t1), abs_tol=1e-9)
        spans = sorted({k for k in knots if t0 <= k <= t1})
        return Curve([numeric(tool.point, lambda t: tool.derivative(t, 1)[1].magnitude, spans)], closed)
    return None


def polyline(points, closed, to_wcs):
    pairs = list(zip(points, points[1:] + (points[:1] if closed else [])))
    return Curve([bulge_segment(a, b, bulge, to_wcs) for (a, bulge), (b, _) in pairs], closed)


def scale_to(doc):
    """Settings scaled to the longest curve of model space."""
    global WIDTH, THRESHOLDS, EDGE
    longest = max((c.length for c in map(measured_or_none, doc.modelspace()) if c), default=0.0)
    if longest > 0:
        THRESHOLDS = tuple(longest * f for f in (0.05, 0.1, 0.2, 0.3, 0.4))
        WIDTH = THRESHOLDS[0] / 10
        EDGE = (THRESHOLDS[1] - WIDTH) / 4
    return ["--width", repr(WIDTH), "--thresholds", ",".join(map(repr, THRESHOLDS)), "--edge", repr(EDGE)]


def measured_or_none(entity):
    try:
        return measured(entity)
    except (ValueError, ZeroDivisionError, IndexError, ezdxf.DXFError):
        return None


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


def joined_stretches(sources, curves):
    """Per source: its stretches when joined into contours; None: whole."""
    members = [i for i, c in enumerate(curves) if c]
    ends = {}
    for i in members:
        curve = curves[i]
        if not curve.closed:
            ends[(i, 0)] = curve.point(0.0).vec2
            ends[(i, 1)] = curve.point(curve.length).vec2
    points = list(ends.values())
    extent = math.hypot(max(p.x for p in points) - min(p.x for p in points),
                        max(p.y for p in points) - min(p.y for p in points)) if points else 0.0
    tolerance = 1e-6 * extent
    keys = list(ends)
    near = {k: [m for m in keys if m != k and sources[m[0]].dxf.layer == sources[k[0]].dxf.layer
                and ends[m].distance(ends[k]) <= tolerance] for k in keys}
    partner = {k: v[0] for k, v in near.items() if len(v) == 1 and len(near[v[0]]) == 1}
    used, out = set(), [None] * len(sources)
    for i in members:
        if i in used:
            continue
        used.add(i)
        if curves[i].closed:
            out[i] = stretches(curves[i], sources[i].dxftype() == "SPLINE") or None
            continue
        chain, end = [(i, False)], (i, 1)
        while end in partner and partner[end][0] not in used:
            j, side = partner[end]
            used.add(j)
            chain.append((j, side == 1))
            end = (j, 0 if side == 1 else 1)
        before, end = [], (i, 0)
        while end in partner and partner[end][0] not in used:
            j, side = partner[end]
            used.add(j)
            before.append((j, side == 0))
            end = (j, 1 if side == 0 else 0)
        chain = before[::-1] + chain
        head, tail = chain[0], chain[-1]
        start = (head[0], 1 if head[1] else 0)
        finish = (tail[0], 0 if tail[1] else 1)
        total = sum(curves[j].length for j, _ in chain)
        plan = stretches(Curve([Part(total, None)], partner.get(start) == finish), True)
        offset = 0.0
        for j, reversed_ in chain:
            length = curves[j].length
            own = []
            for a, b in plan:
                a, b = max(a, offset), min(b, offset + length)
                if b > a:
                    own.append((length - (b - offset), length - (a - offset)) if reversed_ else (a - offset, b - offset))
            own.sort()
            merged = []
            for a, b in own:
                if merged and a <= merged[-1][1]:
                    merged[-1] = (merged[-1][0], max(b, merged[-1][1]))
                else:
                    merged.append((a, b))
            whole = not plan or (len(merged) == 1 and merged[0][0] <= 0 and merged[0][1] >= length)
            out[j] = None if whole else merged
            offset += length
    return out


# What a piece has anew: its geometry and handle; a SPLINE's fit data describe the whole curve.
GEOMETRY = {"handle", "start", "end", "start_angle", "end_angle", "start_param", "end_param", "flags", "count",
            "n_knots", "n_control_points", "n_fit_points", "start_tangent", "end_tangent", "fit_tolerance"}


def attributes(entity, source=None):
    # R12 has no owners: ezdxf makes up new ones at each load. A spline of fit
    # points alone is cubic whatever degree it names, and its pieces say 3.
    ignored = GEOMETRY | ({"owner"} if entity.doc.dxfversion <= "AC1009" else set())
    source = source or entity
    if source.dxftype() == "SPLINE" and not len(source.control_points):
        ignored = ignored | {"degree"}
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
    if attributes(piece, source) != expected:
        fail(f"{where}: groups {attributes(piece, source)}, expected {expected}")


# Drawings that ezdxf 0.18 reads otherwise than the DXF reference, which the converter follows.
MISREAD = {
    "gdal_closed_polyline_with_bulge.dxf": "ezdxf reads the padded flag '   129' (closed) as 0, an open polyline",
}


def main():
    cli, source_path, work, *flags = sys.argv[1:]
    mode = "contours-" if "--contours" in flags else ""
    output = pathlib.Path(work) / ("curves-" + mode + pathlib.Path(source_path).name)
    if pathlib.Path(source_path).name in MISREAD:
        print(f"{source_path}: not measured: {MISREAD[pathlib.Path(source_path).name]}")
        sys.exit(0)
    try:
        before = ezdxf.readfile(source_path)
    except (ezdxf.DXFError, ValueError, AssertionError, AttributeError) as error:
        # Debian's ezdxf 0.18 refuses a few real drawings; the reader checks cover those.
        print(f"{source_path}: ezdxf cannot read it ({type(error).__name__}): not measured")
        sys.exit(0)
    options = scale_to(before) if "--scaled" in flags else []
    options += ["--contours"] if "--contours" in flags else []
    run = subprocess.run([cli, "--entities", "all", *options, source_path, str(output)], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"talvor-cli failed: {run.stderr.strip()}")
    after = ezdxf.readfile(str(output))
    new_errors = audit_errors(after) - audit_errors(before)
    if new_errors:
        fail(f"ezdxf auditor: new errors {sorted(new_errors)[:3]}")
    # Without handles in the file, ezdxf makes up its own at each load.
    lines = re.split(rb"\r\n|\r|\n", pathlib.Path(source_path).read_bytes())
    handles = any(code.strip() == b"5" for code in lines[0::2])
    extent = max(1.0, (before.header.get("$EXTMAX", Vec3(1e3, 1e3)) - Vec3(before.header.get("$EXTMIN", (0, 0)))).magnitude)
    written = list(after.modelspace())
    sources = list(before.modelspace())
    curves = [measured_or_none(s) for s in sources]
    if "--contours" in flags:
        plans = joined_stretches(sources, curves)
    else:
        plans = [(stretches(c, s.dxftype() == "SPLINE") or None) if c else None for s, c in zip(sources, curves)]
    at = 0
    for source, curve, plan in zip(sources, curves, plans):
        count = 1 if plan is None else len(plan)
        pieces = written[at:at + count]
        at += count
        where = f"{source.dxftype()} #{source.dxf.handle}"
        if len(pieces) < count or (count and handles and pieces[0].dxf.handle != source.dxf.handle):
            fail(f"{where}: its first piece is not where it was, with its handle")
            continue
        if plan is None:
            if attributes(pieces[0], source) != attributes(source):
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
