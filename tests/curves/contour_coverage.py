#!/usr/bin/python3
"""How many contours of real drawings get a bridge with `--entities all --contours --blocks`,
measured by geometry: the drawing's model-space cut entities are joined into
contours here, independently of the converter, and a contour holds a bridge when
the output leaves a stretch of it longer than half the bridge width uncovered.

  /usr/bin/python3 contour_coverage.py TALVOR_CLI WORK_DIR DRAWING... [--at-least PERCENT]

Settings are scaled to each drawing's size D (thresholds at 1 %, 2 %, 5 %, 10 %
and 20 % of D). Prints one line a drawing and the total; fails below PERCENT.
"""
import math
import pathlib
import subprocess
import sys

import ezdxf
from ezdxf import path as dxfpath

import check  # the curves as measured there



def cut_entities(doc):
    out = []
    for entity in doc.modelspace():
        curve = check.measured_or_none(entity)
        if curve and curve.length > 0:
            out.append((entity, curve))
    return out


def contours(curves, tolerance):
    """Chains of curves of one layer meeting end to end; a branch point ends them."""
    nodes, ends = [], []

    def node(p, layer):
        for i, (q, l) in enumerate(nodes):
            if l == layer and p.vec2.distance(q.vec2) <= tolerance:
                return i
        nodes.append((p, layer))
        return len(nodes) - 1

    for entity, curve in curves:
        if curve.closed:
            ends.append(None)
        else:
            ends.append((node(curve.point(0), entity.dxf.layer), node(curve.point(curve.length), entity.dxf.layer)))
    degree = [0] * len(nodes)
    for e in ends:
        if e:
            degree[e[0]] += 1
            degree[e[1]] += 1
    used = [False] * len(curves)
    out = []
    for i in range(len(curves)):
        if used[i]:
            continue
        used[i] = True
        chain = [i]
        if ends[i]:
            for side in (1, 0):
                at = ends[i][side]
                while degree[at] == 2:
                    nxt = next((j for j, e in enumerate(ends) if e and not used[j] and at in e), None)
                    if nxt is None:
                        break
                    used[nxt] = True
                    chain.append(nxt) if side == 1 else chain.insert(0, nxt)
                    at = ends[nxt][1] if ends[nxt][0] == at else ends[nxt][0]
        out.append(chain)
    return out


def covered_by(doc, eps):
    """A test of whether a point lies on the output's cut geometry."""
    segments = []
    for entity in doc.modelspace():
        if check.measured_or_none(entity) is None:
            continue
        try:
            points = list(dxfpath.make_path(entity).flattening(distance=eps / 10))
        except (TypeError, ValueError):
            continue
        segments += list(zip(points, points[1:]))
    cell = max(eps * 1000, 1e-12)
    grid = {}
    for a, b in segments:
        for x in range(int(math.floor(min(a.x, b.x) / cell)), int(math.floor(max(a.x, b.x) / cell)) + 1):
            for y in range(int(math.floor(min(a.y, b.y) / cell)), int(math.floor(max(a.y, b.y) / cell)) + 1):
                grid.setdefault((x, y), []).append((a, b))

    def near(p):
        for a, b in grid.get((int(math.floor(p.x / cell)), int(math.floor(p.y / cell))), []):
            ab = b.vec2 - a.vec2
            t = 0.0 if ab.magnitude == 0 else max(0.0, min(1.0, (p.vec2 - a.vec2).dot(ab) / ab.magnitude ** 2))
            if (a.vec2 + ab * t).distance(p.vec2) <= eps:
                return True
        return False
    return near


def has_gap(chain, curves, covered, width):
    """A stretch longer than half the width, with no output geometry on it."""
    step = width / 8
    run = 0.0
    for i in chain:
        curve = curves[i][1]
        for k in range(int(curve.length / step) + 1):
            if covered(curve.point(k * step)):
                run = 0.0
            else:
                run += step
                if run > width / 2:
                    return True
    return False


def measure(cli, work, drawing):
    try:
        before = ezdxf.readfile(drawing)
    except (ezdxf.DXFError, ValueError, AssertionError, AttributeError):
        return None
    curves = cut_entities(before)
    size = check.size_of([c for _, c in curves])
    if size <= 0:
        return 0, 0
    thresholds, width, scaled = check.scaled_settings(size)
    output = pathlib.Path(work) / ("contours-" + pathlib.Path(drawing).name)
    run = subprocess.run([cli, "--quiet", "--entities", "all", "--contours", "--blocks", *scaled, drawing,
                          str(output)],
                         capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit(f"{drawing}: talvor-cli failed: {run.stderr.strip()}")
    covered = covered_by(ezdxf.readfile(str(output)), 1e-6 * size)
    long_ones = [c for c in contours(curves, 1e-6 * size) if sum(curves[i][1].length for i in c) >= thresholds[0]]
    return len(long_ones), sum(1 for c in long_ones if has_gap(c, curves, covered, width))


def main():
    args = sys.argv[1:]
    least = check.at_least_option(args)
    cli, work, *drawings = args
    total = bridged = 0
    for drawing in drawings:
        result = measure(cli, work, drawing)
        if result is None:
            print(f"{pathlib.Path(drawing).name}: ezdxf cannot read it: not measured")
            continue
        long_ones, held = result
        total += long_ones
        bridged += held
        print(f"{pathlib.Path(drawing).name}: {held} of {long_ones} contours at least T1 long hold a bridge")
    share = 100.0 * bridged / total if total else 100.0
    print(f"all: {bridged} of {total} contours at least T1 long hold a bridge: {share:.1f} %")
    sys.exit(0 if share >= least else 1)


if __name__ == "__main__":
    main()
