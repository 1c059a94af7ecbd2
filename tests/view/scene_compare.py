#!/usr/bin/python3
"""Holds what the studio draws of each drawing against an independent rendering of
its model space: ezdxf explodes every INSERT (arrays, nesting, scale, rotation,
mirroring) and flattens every curve of the cut kinds. Both are rasterised at the
studio's fitted zoom (800 by 600 pixels); a pixel the studio draws with no line of
the drawing within a pixel, or a line of the drawing with nothing drawn within a
pixel, fails the drawing.

  /usr/bin/python3 scene_compare.py SCENE_DUMP WORK_DIR DRAWING...
"""
import math
import pathlib
import subprocess
import sys

import ezdxf
import numpy
from ezdxf import path as ezpath

WIDTH, HEIGHT = 800, 600
CUT = {"LINE", "LWPOLYLINE", "POLYLINE", "ARC", "CIRCLE", "ELLIPSE", "SPLINE"}
DEEPEST = 16  # blocks inserting blocks, as deep as the studio follows them
# Drawings that Debian's ezdxf 0.18 reads otherwise than the file says; the reader
# checks of the command line cover them.
MISREAD = {
    "gdal_closed_polyline_with_bulge.dxf": "ezdxf loses its LWPOLYLINE's flags (70 = 129: closed) and layer",
}


def exploded(entities, depth=0):
    """The cut geometry of `entities`, every insert replaced by what it places."""
    for e in entities:
        kind = e.dxftype()
        if kind == "INSERT":
            if depth >= DEEPEST:
                continue
            for one in e.multi_insert():
                try:
                    inner = list(one.virtual_entities())
                except Exception:  # a block ezdxf cannot place: the studio's own reading decides
                    continue
                yield from exploded(inner, depth + 1)
        elif kind in CUT:
            yield e


def reference(drawing):
    doc = ezdxf.readfile(str(drawing))
    polylines = []
    for e in exploded(doc.modelspace()):
        if e.dxftype() == "POLYLINE" and (e.is_poly_face_mesh or e.is_polygon_mesh):
            continue
        try:
            if e.dxftype() == "SPLINE":
                points = spline_points(e)
            else:
                p = ezpath.make_path(e)
                points = [(v.x, v.y) for v in p.flattening(distance=1e-4 * max(1e-9, extent_of(p)))]
        except Exception:
            continue  # ezdxf cannot follow it (a fit-point spline of two points, say): not compared
        if len(points) >= 2:
            polylines.append(numpy.array(points))
        elif len(points) == 1:
            polylines.append(numpy.array(points * 2))
    return polylines


def spline_points(e):
    """A spline over its domain, knots[degree] to knots[count of points]: ezdxf's
    flattening runs over every knot, which draws more than CAD programs do of a
    spline whose knots are not clamped."""
    tool = e.construction_tool()
    knots = tool.knots()
    t0, t1 = knots[tool.degree], knots[len(knots) - tool.degree - 1]
    return [(v.x, v.y) for v in (tool.point(t) for t in numpy.linspace(t0, t1, 2001))]


def extent_of(p):
    box = ezpath.bbox([p])
    return max(box.size.x, box.size.y) if box.has_data else 0


def dumped(scene_dump, drawing, work, blocks):
    out = work / (drawing.stem + (".blocks" if blocks else "") + ".scene")
    run = subprocess.run([scene_dump, str(drawing), str(out)] + (["--blocks"] if blocks else []),
                         capture_output=True, text=True)
    if run.returncode != 0:
        return None, run.stderr.strip()
    polylines, current = [], []
    for line in out.read_text().splitlines():
        if line.startswith("P "):
            if current:
                polylines.append(numpy.array(current))
            current = []
        else:
            x, y = line.split()
            current.append((float(x), float(y)))
    if current:
        polylines.append(numpy.array(current))
    return polylines, ""


def raster(polylines, origin, pixel):
    image = numpy.zeros((HEIGHT + 2, WIDTH + 2), dtype=bool)
    for points in polylines:
        for a, b in zip(points[:-1], points[1:]):
            steps = max(1, int(math.ceil(numpy.hypot(*(b - a)) / pixel * 2)))
            t = numpy.linspace(0, 1, steps + 1)[:, None]
            xy = (a + (b - a) * t - origin) / pixel
            col = numpy.clip(xy[:, 0].astype(int) + 1, 0, WIDTH + 1)
            row = numpy.clip(xy[:, 1].astype(int) + 1, 0, HEIGHT + 1)
            image[row, col] = True
    return image


def grown(image):
    out = image.copy()
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            out |= numpy.roll(numpy.roll(image, dy, axis=0), dx, axis=1)
    return out


def compare(scene_dump, drawing, work, blocks):
    ours, why = dumped(scene_dump, drawing, work, blocks)
    if ours is None:
        return [f"{drawing.name}: the studio cannot show it: {why}"]
    theirs = reference(drawing)
    every = [p for p in ours + theirs if len(p)]
    if not every:
        return []
    low = numpy.min([p.min(axis=0) for p in every], axis=0)
    high = numpy.max([p.max(axis=0) for p in every], axis=0)
    pixel = max((high - low)[0] / (WIDTH - 1), (high - low)[1] / (HEIGHT - 1), 1e-12)
    a, b = raster(ours, low, pixel), raster(theirs, low, pixel)
    extra, missing = a & ~grown(b), b & ~grown(a)
    mode = " (blocks bridged)" if blocks else ""
    faults = []
    for name, wrong in (("drawn where the drawing has no line", extra), ("not drawn", missing)):
        count = int(wrong.sum())
        if count:
            row, col = numpy.argwhere(wrong)[0]
            x, y = low + (numpy.array([col, row]) - 1 + 0.5) * pixel
            faults.append(f"{drawing.name}{mode}: {count} pixels {name}, the first near ({x:.6g}, {y:.6g})")
    return faults


def main():
    scene_dump, work = sys.argv[1], pathlib.Path(sys.argv[2])
    drawings = [pathlib.Path(p) for p in sys.argv[3:]]
    work.mkdir(parents=True, exist_ok=True)
    faults = []
    for drawing in drawings:
        if drawing.name in MISREAD:
            print(f"{drawing.name}: {MISREAD[drawing.name]}: not compared")
            continue
        try:
            ezdxf.readfile(str(drawing))
        except Exception as error:
            print(f"{drawing.name}: ezdxf cannot read it ({type(error).__name__}): not compared")
            continue
        for blocks in (False, True):
            faults += compare(scene_dump, drawing, work, blocks)
    for fault in faults:
        print(fault)
    print(f"{len(drawings)} drawings compared, {len(faults)} faults")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
