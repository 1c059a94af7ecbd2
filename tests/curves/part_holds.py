#!/usr/bin/python3
"""Whether the parts of real drawings stay on the sheet with `--entities all --contours
--blocks`, measured by geometry apart from the converter: every cut of the output
(inserts exploded, curves followed along their length) is grown by a hair and the
union taken; a region that union encloses is material the beam frees. The pieces
of the drawing itself are the faces its own cuts enclose.

  /usr/bin/python3 part_holds.py TALVOR_CLI WORK_DIR DRAWING... [--at-least PERCENT] [--by-size]

Settings are scaled to each drawing's size D as the contour coverage test scales
them. A drawing fails when the output frees more pieces than the run says would
fall; the total fails below PERCENT of the faces at least T1 round held.

With --by-size the run takes the built-in "Thin sheet, by size" preset's rule
instead (lengths in millimetres), and every part a size class gives bridges
(by its box and area in millimetres, holes aside) must be held.
"""
import json
import math
import pathlib
import subprocess
import sys
import warnings

import ezdxf
from shapely.geometry import LineString, Polygon
from shapely.ops import polygonize, unary_union
from shapely.strtree import STRtree

import check

warnings.filterwarnings("ignore", message="STRtree will be changed")

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "view"))
from scene_compare import exploded  # noqa: E402

# Drawings whose cuts cross or run side by side apart from their ends: the slivers
# between them fall, and the converter, which meets cuts only at their ends and
# along stretches that coincide, does not count them.
CROSSING = {
    "ezdxf_usa.dxf": "neighbouring regions' borders drawn apart, crossing each other",
    "qcad_sink.dxf": "an ellipse crosses an arc",
    "visicut_bridge.dxf": "lines cross each other",
    "arcade_part4.dxf": "outlines cross the outlines drawn beside them",
}

# Drawings where, under the size rule, a part its class gives bridges falls, and why:
# the converter does not see that part (nor name it).
BY_SIZE_MISSES = {
    "qcad_screw.dxf": "a centre line on a layer of its own crosses the head: faces are found per layer",
    "imml_gripper_sketch.dxf": "polylines run along each other's sides: a stretch drawn twice is not one edge",
    "openscad_transform-insert.dxf": "a block inserted at two scales is left as it is",
    "txoof_door_rfid_enclosure.dxf": "an outline's ends miss by more than the join tolerance",
    "visicut_diamond.dxf": "a line stops short of the corners, further than the join tolerance",
    "ezdxf_POLI-ALL210_12.dxf": "a polyline in a tilted plane crosses itself: only cuts seen flat are cut where they cross",
}


def cut_lines(doc):
    """Every cut of the drawing as a line of points along it."""
    curves = []
    for entity in exploded(doc.modelspace()):
        curve = check.measured_or_none(entity)
        if curve and curve.length > 0:
            curves.append(curve)
    return curves


def flattened(curve, step):
    """Each smooth stretch in steps; a straight one by its ends, so corners stay sharp."""
    points = [curve.parts[0].point(0)]
    for part in curve.parts:
        if part.length <= 0:
            continue
        a, m, b = part.point(0), part.point(part.length / 2), part.point(part.length)
        straight = (a.lerp(b, 0.5) - m).magnitude <= 1e-9 * part.length
        n = 1 if straight else max(8, min(1024, int(math.ceil(part.length / step))))
        points += [part.point(part.length * k / n) for k in range(1, n + 1)]
    return LineString([(p.x, p.y) for p in points])


def enclosed(lines, hair):
    """The regions the grown cuts enclose, each with those inside it."""
    grown = unary_union([line.buffer(hair, resolution=2) for line in lines])
    polygons = list(getattr(grown, "geoms", [grown]))
    regions = [Polygon(ring) for p in polygons if not p.is_empty for ring in p.interiors]
    regions = [r for r in regions if r.area > (4 * hair) ** 2]
    tree = STRtree(regions)
    return [(r, [o for o in tree.query(r) if o.area < r.area and r.contains(o.representative_point())])
            for r in regions]


def freed(lines, hair):
    """The regions the grown cuts enclose, outermost only: what lies inside one falls with it."""
    regions = enclosed(lines, hair)
    inner = {id(o) for _, inside in regions for o in inside}
    return [r for r, _ in regions if id(r) not in inner]


# The built-in preset "Thin sheet, by size": (width, height, area, bridges) in mm.
THIN_SHEET = [(100, 100, 0, 2), (150, 3000, 0, 1), (0, 0, 23226, 1)]
THIN_SHEET_OPTIONS = ["--units", "mm", "--rule", "size", "--sizes", "100x100:2,150x3000:1,23226:1",
                      "--width", "0.5", "--corner-clearance", "1"]
# Millimetres a unit of $INSUNITS: inches, feet, millimetres, centimetres, metres; none is mm.
MM_PER_UNIT = {0: 1.0, 1: 25.4, 2: 304.8, 4: 1.0, 5: 10.0, 6: 1000.0}


def mm_per_unit(drawing):
    """Millimetres a unit of the drawing's $INSUNITS, read from its header as the
    converter reads it (a reader may fill in a default the file does not hold)."""
    lines = pathlib.Path(drawing).read_text(errors="replace").splitlines()[:20000]
    for k in range(len(lines) - 3):
        if lines[k].strip() == "$INSUNITS" and lines[k + 1].strip() == "70":
            try:
                return MM_PER_UNIT.get(int(lines[k + 2].strip()), 1.0)
            except ValueError:
                return 1.0
    return 1.0


def bridges_by_class(polygon, mm):
    """The bridges the preset's first class that a part fits gives it; 0 for none."""
    low_x, low_y, high_x, high_y = polygon.bounds
    w, h, area = (high_x - low_x) * mm, (high_y - low_y) * mm, polygon.area * mm * mm
    for width, height, most, bridges in THIN_SHEET:
        fits = area <= most if most > 0 else (min(w, h) <= min(width, height) and max(w, h) <= max(width, height))
        if fits:
            return bridges
    return 0


def classed_parts(lines, hair, mm):
    """The parts the preset gives bridges: the outermost regions the drawing's own
    cuts enclose (what lies inside one is a hole, which falls free), round enough
    that a bridge takes no more than a quarter of them."""
    regions = enclosed(lines, hair)
    inner = {id(o) for _, inside in regions for o in inside}
    parts = []
    for region, inside in regions:
        n = bridges_by_class(region, mm)
        if id(region) in inner or n == 0 or region.exterior.length * mm < 4 * 0.5 * n:
            continue
        # The material itself, its holes taken out: a point of it tells whether it holds.
        parts.append(region.difference(unary_union(inside)) if inside else region)
    return parts


def measure(cli, work, drawing, by_size=False):
    try:
        before = ezdxf.readfile(drawing)
    except (ezdxf.DXFError, ValueError, AssertionError, AttributeError):
        return None
    curves = cut_lines(before)
    size = check.size_of(curves)
    if size <= 0:
        return 0, 0, 0, 0
    thresholds, _, scaled = check.scaled_settings(size)
    output = pathlib.Path(work) / (("holds-by-size-" if by_size else "holds-") + pathlib.Path(drawing).name)
    run = subprocess.run([cli, "--json", "--entities", "all", "--contours", "--blocks",
                          *(THIN_SHEET_OPTIONS if by_size else scaled), drawing, str(output)],
                         capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit(f"{drawing}: talvor-cli failed: {run.stderr.strip()}")
    summary = json.loads(run.stdout.splitlines()[0])
    named = summary.get("falls", 0)
    step, hair = size * 2e-3, size * 1e-5
    if by_size:
        faces = classed_parts([flattened(c, step) for c in curves], hair, mm_per_unit(drawing))
    else:
        faces = [f for f in polygonize(unary_union([flattened(c, step) for c in curves]))
                 if f.exterior.length >= thresholds[0]]
    regions = freed([flattened(c, step) for c in cut_lines(ezdxf.readfile(str(output)))], hair)
    tree = STRtree(regions)
    held = sum(1 for f in faces if not any(r.contains(f.representative_point()) for r in tree.query(f)))
    return len(faces), held, len(regions), named


def main():
    args = sys.argv[1:]
    least = check.at_least_option(args)
    by_size = "--by-size" in args
    if by_size:
        args.remove("--by-size")
    cli, work, *drawings = args
    what = "parts the preset's classes give bridges" if by_size else "parts at least T1 round"
    total = held_total = 0
    unnamed = []
    for drawing in drawings:
        name = pathlib.Path(drawing).name
        result = measure(cli, work, drawing, by_size)
        if result is None:
            print(f"{name}: ezdxf cannot read it: not measured")
            continue
        faces, held, freed_count, named = result
        total += faces
        held_total += held
        print(f"{name}: {held} of {faces} {what} held; {freed_count} pieces freed, {named} named")
        if by_size and held < faces:
            why = CROSSING.get(name) or BY_SIZE_MISSES.get(name)
            if why:
                print(f"{name}: {faces - held} of them fall, as expected: {why}")
            else:
                unnamed.append(name)
        elif not by_size and freed_count > named:
            if name in CROSSING:
                print(f"{name}: frees more than it names, as expected: {CROSSING[name]}")
            else:
                unnamed.append(name)
    share = 100.0 * held_total / total if total else 100.0
    print(f"all: {held_total} of {total} {what} held: {share:.1f} %")
    for name in unnamed:
        print(f"{name}: " + ("a part its class gives bridges falls" if by_size else
                             "frees pieces the run does not name as falling"))
    sys.exit(0 if share >= least and not unnamed else 1)


if __name__ == "__main__":
    main()
