#!/usr/bin/python3
"""The placement options, case by case: each case draws one contour (a LINE or a
closed LWPOLYLINE of straight sides) on layer CUT, maybe with geometry on other
layers, converts it with talvor-cli and reads the output back with ezdxf. The
gaps are found by geometry (the stretches of the contour no piece covers) and
checked: how many, how wide, how far from every corner, where their centres lie;
geometry on other layers must come out unchanged.

  /usr/bin/python3 check.py TALVOR_CLI WORK_DIR
"""
import math
import pathlib
import subprocess
import sys

import ezdxf
from ezdxf.math import Vec2

W = 5.0


def path_of(points, closed):
    pts = [Vec2(p) for p in points] + ([Vec2(points[0])] if closed else [])
    starts = [0.0]
    for a, b in zip(pts, pts[1:]):
        starts.append(starts[-1] + a.distance(b))
    return pts, starts


def position(pts, starts, p):
    """Arc length of the point of the path nearest p."""
    best, at = math.inf, 0.0
    for i, (a, b) in enumerate(zip(pts, pts[1:])):
        d = b - a
        t = max(0.0, min(1.0, (p - a).dot(d) / d.dot(d)))
        dist = (a + d * t).distance(p)
        if dist < best:
            best, at = dist, starts[i] + t * d.magnitude
    return at, best


def covered(doc, pts, starts, closed, layout=None):
    """The stretches of the contour that pieces on layer CUT cover."""
    total = starts[-1]
    spans = []
    for e in layout if layout is not None else doc.modelspace():
        if e.dxf.layer != "CUT":
            continue
        if e.dxftype() == "LINE":
            # A LINE may run either way; its middle tells whether it lies over the start.
            p, q = Vec2(e.dxf.start), Vec2(e.dxf.end)
            a, _ = position(pts, starts, p)
            b, _ = position(pts, starts, q)
            a, b = min(a, b), max(a, b)
            middle, _ = position(pts, starts, (p + q) / 2)
            spans.append((a, b) if a <= middle <= b else (b, a + total))
            continue
        vs = [Vec2(v[:2]) for v in e.get_points("xy")]
        if e.closed:
            return [(0.0, total)]
        a, _ = position(pts, starts, vs[0])
        b, _ = position(pts, starts, vs[-1])
        if closed and b <= a + 1e-9:
            b += total  # a piece over the start
        spans.append((a, b))
    return sorted(spans)


def gaps_of(spans, total, closed):
    gaps = []
    for (a0, b0), (a1, b1) in zip(spans, spans[1:]):
        if a1 - b0 > 1e-9:
            gaps.append((b0, a1))
    if closed and spans:
        a0, b_last = spans[0][0], spans[-1][1]
        if a0 + total - b_last > 1e-9:
            gaps.append((b_last, a0 + total))
    elif spans:
        if spans[0][0] > 1e-9:
            gaps.append((0.0, spans[0][0]))
        if total - spans[-1][1] > 1e-9:
            gaps.append((spans[-1][1], total))
    return gaps


SQUARE = [(0, 0), (300, 0), (300, 300), (0, 300)]          # 1200 round, corners at 0, 300, 600, 900
LINE = [(0, 0), (1000, 0)]
OTHERS = [("Engrave", [(0, 500), (1000, 500)]), ("cut-inner", [(0, 600), (1000, 600)])]

# name, contour, closed, options, gaps expected, gap width, corner clearance, centres expected (None: not checked),
# layers whose LINE must be bridged, "kept" layers that must come out unchanged
CASES = [
    ("kerf widens every gap", LINE, False, ["--kerf", "0.5"], 5, W + 0.5, 0, [40, 270, 500, 730, 960]),
    ("spacing beyond five", LINE, False, ["--spacing", "100"], 10, W, 0, [40 + k * 920 / 9 for k in range(10)]),
    ("spacing below the thresholds' count keeps it", LINE, False, ["--spacing", "600"], 5, W, 0, None),
    ("spacing around a closed contour", SQUARE, True, ["--spacing", "100"], 12, W, 0, [50 + 100 * k for k in range(12)]),
    ("min-length above the contour", LINE, False, ["--min-length", "1001"], 0, W, 0, []),
    ("min-length below T1 with spacing", [(0, 0), (60, 0)], False, ["--min-length", "50", "--spacing", "40"], 2, W, 0,
     [15, 45]),
    ("a bridge on a corner moves off it", SQUARE, True, ["--corner-clearance", "20"], 5, W, 20,
     [120, 360, 577.5, 840, 1080]),
    ("outer bridges move in from the ends", LINE, False, ["--corner-clearance", "100"], 5, W, 100,
     [102.5, 270, 500, 730, 897.5]),
    ("bridges with no clear place are left out", LINE, False, ["--corner-clearance", "200"], 3, W, 200, [270, 500, 730]),
    ("corner clearance with kerf", SQUARE, True, ["--corner-clearance", "20", "--kerf", "1"], 5, W + 1, 20, None),
    # Drawn as four LINEs, one of them backwards, joined: the joints are the corners.
    ("a contour's joints are its corners", SQUARE, "lines", ["--contours", "--corner-clearance", "20"], 5, W, 20,
     [120, 360, 577.5, 840, 1080]),
    ("joints below the corner angle are none", SQUARE, "lines",
     ["--contours", "--corner-clearance", "20", "--corner-angle", "90"], 5, W, 0, [120, 360, 600, 840, 1080]),
]

LAYER_CASES = [
    # options, layers whose 1000-long LINE must be bridged
    (["--layers", "CUT"], {"CUT"}),
    (["--layers", "cut*"], {"CUT", "cut-inner"}),
    (["--layers", "C?T"], {"CUT"}),
    (["--layers", "cut*", "--exclude-layers", "*INNER"], {"CUT"}),
    (["--exclude-layers", "engrave"], {"CUT", "cut-inner"}),
    ([], {"CUT", "Engrave", "cut-inner"}),
]


def draw(path, contour, closed, others=()):
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    if closed == "lines":
        sides = list(zip(contour, contour[1:] + contour[:1]))
        for k, (a, b) in enumerate(sides):
            msp.add_line(*((b, a) if k == 1 else (a, b)), dxfattribs={"layer": "CUT"})
    elif closed:
        msp.add_lwpolyline(contour, close=True, dxfattribs={"layer": "CUT"})
    else:
        msp.add_line(*contour, dxfattribs={"layer": "CUT"})
    for layer, points in others:
        msp.add_line(*points, dxfattribs={"layer": layer})
    doc.saveas(path)


def convert(cli, source, output, options):
    run = subprocess.run([cli, "--entities", "all", *options, str(source), str(output)], capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"talvor-cli {' '.join(options)} failed: {run.stderr.strip()}")
    return run


def check_case(cli, work, failures, name, contour, closed, options, count, width, clearance, centres):
    source, output = work / "placement-source.dxf", work / "placement-output.dxf"
    draw(source, contour, closed)
    closed = bool(closed)
    run = convert(cli, source, output, options)
    pts, starts = path_of(contour, closed)
    total = starts[-1]
    corners = starts[:-1] if closed else [0.0, total]
    gaps = gaps_of(covered(ezdxf.readfile(output), pts, starts, closed), total, closed)
    found = f"{name}: gaps {[(round(a, 3), round(b, 3)) for a, b in gaps]}"
    if len(gaps) != count:
        failures.append(f"{found}: {len(gaps)} gaps, expected {count}")
        return
    for a, b in gaps:
        if abs((b - a) - width) > 1e-9 * total:
            failures.append(f"{found}: a gap {b - a} wide, expected {width}")
        for q in corners:
            for shift in ((-total, 0, total) if closed else (0,)):
                c = q + shift
                distance = 0 if a <= c <= b else min(abs(a - c), abs(b - c))
                if clearance and distance < clearance - 1e-9:
                    failures.append(f"{found}: a gap {distance} from the corner at {q}, clearance {clearance}")
    if centres is not None:
        got = sorted(((a + b) / 2) % total if closed else (a + b) / 2 for a, b in gaps)
        if any(abs(g - e) > 1e-6 for g, e in zip(got, sorted(centres))):
            failures.append(f"{found}: centres {got}, expected {sorted(centres)}")
    left_out = "left out" in run.stderr
    if left_out != ("left out" in name):
        failures.append(f"{name}: the warning of bridges left out is {'there' if left_out else 'missing'}")


def check_layers(cli, work, failures, options, bridged):
    source, output = work / "placement-layers.dxf", work / "placement-layers-out.dxf"
    draw(source, LINE, False, OTHERS)
    convert(cli, source, output, options)
    counts = {}
    for e in ezdxf.readfile(output).modelspace():
        counts[e.dxf.layer] = counts.get(e.dxf.layer, 0) + 1
    for layer in ("CUT", "Engrave", "cut-inner"):
        expected = 6 if layer in bridged else 1
        if counts.get(layer, 0) != expected:
            failures.append(f"layers {options}: {counts.get(layer, 0)} entities on {layer}, expected {expected}")


def check_holes(cli, work, failures, joined):
    """A plate with a hole, a big hole holding an island, a hole in the island, and
    a circle of another layer over the first hole: with --holes skip the holes
    (inside one or three others) stay whole, the plate and the island (inside none
    or two) and the other layer's circle are bridged."""
    source, output = work / "placement-holes.dxf", work / "placement-holes-out.dxf"
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    cut = {"layer": "CUT"}
    plate = [(0, 0), (1000, 0), (1000, 600), (0, 600)]
    if joined:
        for a, b in zip(plate, plate[1:] + plate[:1]):
            msp.add_line(a, b, dxfattribs=cut)
    else:
        msp.add_lwpolyline(plate, close=True, dxfattribs=cut)
    msp.add_circle((200, 300), 80, dxfattribs=cut)
    msp.add_lwpolyline([(500, 100), (900, 100), (900, 500), (500, 500)], close=True, dxfattribs=cut)
    msp.add_circle((700, 300), 60, dxfattribs=cut)
    msp.add_circle((700, 300), 30, dxfattribs=cut)
    msp.add_circle((200, 300), 50, dxfattribs={"layer": "OTHER"})
    doc.saveas(source)
    run = convert(cli, source, output, ["--holes", "skip"] + (["--contours"] if joined else []))
    after = ezdxf.readfile(output).modelspace()
    circles = sorted(round(e.dxf.radius) for e in after.query("CIRCLE"))
    closed = sorted(tuple(e.get_points("xy")[0]) for e in after.query("LWPOLYLINE") if e.closed)
    name = "holes skipped" + (", joined" if joined else "")
    if circles != [30, 80]:
        failures.append(f"{name}: whole circles of radius {circles}, expected the holes' 30 and 80")
    if closed != [(500.0, 100.0)]:
        failures.append(f"{name}: closed polylines at {closed}, expected only the big hole's")
    if joined and len(after.query("LINE")) <= 4:
        failures.append(f"{name}: the plate of four LINEs was not bridged")
    if "3 holes left free" not in run.stdout:
        failures.append(f"{name}: the summary does not count the holes: {run.stdout.strip()}")


def check_blocks(cli, work, failures):
    """A part block inserted three times, which inserts a block of its own, and a
    block nobody inserts: with --blocks the first two are bridged once each, in
    their own coordinates, the third and model space's INSERTs stay as they were."""
    source, output = work / "placement-blocks.dxf", work / "placement-blocks-out.dxf"
    doc = ezdxf.new("R2010")
    cut = {"layer": "CUT"}
    doc.blocks.new("SUB").add_line((0, 0), (1000, 0), dxfattribs=cut)
    part = doc.blocks.new("Part")
    part.add_lwpolyline(SQUARE, close=True, dxfattribs=cut)
    part.add_blockref("sub", (0, 400))  # block names match without regard to case
    doc.blocks.new("UNUSED").add_line((0, 0), (1000, 0), dxfattribs=cut)
    msp = doc.modelspace()
    for x in (0, 400, 800):
        msp.add_blockref("PART", (x, 0), dxfattribs={"rotation": x / 10})
    doc.saveas(source)
    for blocks, expected in ((False, (1, 1, 1)), (True, (6, 5, 1))):
        run = convert(cli, source, output, ["--blocks"] if blocks else [])
        after = ezdxf.readfile(output)
        got = (len(after.blocks.get("SUB")), len(after.blocks.get("PART")) - 1, len(after.blocks.get("UNUSED")))
        name = "blocks" if blocks else "no --blocks"
        if got != expected:
            failures.append(f"{name}: SUB, PART, UNUSED hold {got} entities, expected {expected}")
        if [e.dxf.name for e in after.modelspace().query("INSERT")] != ["PART"] * 3:
            failures.append(f"{name}: model space's INSERTs changed")
        if blocks:
            pts, starts = path_of(SQUARE, True)
            gaps = gaps_of(covered(after, pts, starts, True, after.blocks.get("PART")), starts[-1], True)
            centres = sorted((a + b) / 2 % starts[-1] for a, b in gaps)
            if any(abs((b - a) - W) > 1e-9 for a, b in gaps) or \
                    any(abs(g - e) > 1e-6 for g, e in zip(centres, [120, 360, 600, 840, 1080])) or len(gaps) != 5:
                failures.append(f"blocks: the part's gaps are {gaps}")
            if "2 block definitions bridged" not in run.stdout:
                failures.append(f"blocks: the summary does not count the blocks: {run.stdout.strip()}")


def main():
    cli, work = sys.argv[1], pathlib.Path(sys.argv[2])
    failures = []
    check_blocks(cli, work, failures)
    for joined in (False, True):
        check_holes(cli, work, failures, joined)
    for case in CASES:
        check_case(cli, work, failures, *case)
    for options, bridged in LAYER_CASES:
        check_layers(cli, work, failures, options, bridged)
    for text in failures:
        print(text, file=sys.stderr)
    print(f"{len(CASES) + len(LAYER_CASES) + 3} cases, {len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
