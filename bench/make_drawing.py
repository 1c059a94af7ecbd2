#!/usr/bin/env python3
"""Writes a large, realistic DXF drawing for the benchmarks, the same every time.

  make_drawing.py --entities N --mix line-heavy|line-free|curve-heavy|parts OUTPUT

line-heavy: about 90 % LINEs, their lengths spread over every bridge count, the
rest CIRCLE, ARC, TEXT and LWPOLYLINE; line-free: the same without LINEs;
curve-heavy: rounded LWPOLYLINE outlines (bulges), ARCs, CIRCLEs and cubic
SPLINEs, sized so that every bridge count occurs; parts: N parts of a sheet on a
grid, rectangles, L shapes and rounded slots from 20 to 300 across, a third with
a round hole, for the size rule.
HEADER with $HANDSEED, TABLES, BLOCKS, ENTITIES, OBJECTS; CR LF; right-aligned codes.
"""
import argparse
import random

# Lengths between the default thresholds 100, 200, 400, 600 and 800, so every
# bridge count occurs; short lines are the most common, as on real parts.
LENGTH_BANDS = [(5, 99), (100, 199), (200, 399), (400, 599), (600, 799), (800, 2000)]
BAND_WEIGHTS = [50, 20, 12, 8, 6, 4]


def pair(out, code, value):
    out.append(f"{code:>3}\r\n{value}\r\n")


def head(out, seed):
    for code, value in [(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1015"),
                        (9, "$INSUNITS"), (70, "4"), (9, "$HANDSEED"), (5, format(seed, "X")),
                        (0, "ENDSEC"), (0, "SECTION"), (2, "TABLES"), (0, "TABLE"), (2, "LAYER"),
                        (5, "2"), (70, "2"), (0, "LAYER"), (5, "10"), (2, "0"), (70, "0"), (62, "7"),
                        (6, "CONTINUOUS"), (0, "LAYER"), (5, "11"), (2, "CUT"), (70, "0"), (62, "1"),
                        (6, "CONTINUOUS"), (0, "ENDTAB"), (0, "ENDSEC"), (0, "SECTION"), (2, "BLOCKS"),
                        (0, "BLOCK"), (5, "20"), (8, "0"), (2, "TAB"), (70, "0"), (10, "0.0"),
                        (20, "0.0"), (0, "LINE"), (5, "21"), (8, "CUT"), (10, "0.0"), (20, "0.0"),
                        (11, "8.0"), (21, "0.0"), (0, "ENDBLK"), (5, "22"), (0, "ENDSEC"),
                        (0, "SECTION"), (2, "ENTITIES")]:
        pair(out, code, value)


def num(v):
    return f"{v:.6f}".rstrip("0").rstrip(".") if v != int(v) else f"{v:.1f}"


def line(out, rnd, handle):
    lo, hi = rnd.choices(LENGTH_BANDS, BAND_WEIGHTS)[0]
    length = rnd.uniform(lo, hi)
    x, y = rnd.uniform(0, 3000), rnd.uniform(0, 1500)
    dx, dy = rnd.choice([(1, 0), (0, 1), (-1, 0), (0, -1), (0.6, 0.8), (-0.8, 0.6)])
    for code, value in [(0, "LINE"), (5, format(handle, "X")), (330, "1F"), (100, "AcDbEntity"),
                        (8, "CUT"), (100, "AcDbLine"), (10, num(x)), (20, num(y)), (30, "0.0"),
                        (11, num(x + dx * length)), (21, num(y + dy * length)), (31, "0.0")]:
        pair(out, code, value)


def other(out, rnd, handle):
    kind = rnd.randrange(4)
    x, y = num(rnd.uniform(0, 3000)), num(rnd.uniform(0, 1500))
    common = [(5, format(handle, "X")), (330, "1F"), (100, "AcDbEntity"), (8, "CUT")]
    if kind == 0:
        rest = [(100, "AcDbCircle"), (10, x), (20, y), (30, "0.0"), (40, num(rnd.uniform(2, 50)))]
        name = "CIRCLE"
    elif kind == 1:
        rest = [(100, "AcDbCircle"), (10, x), (20, y), (30, "0.0"), (40, num(rnd.uniform(2, 50))),
                (100, "AcDbArc"), (50, "0.0"), (51, num(rnd.uniform(10, 350)))]
        name = "ARC"
    elif kind == 2:
        rest = [(100, "AcDbText"), (10, x), (20, y), (30, "0.0"), (40, "5.0"),
                (1, f"PART-{handle}"), (100, "AcDbText")]
        name = "TEXT"
    else:
        rest = [(100, "AcDbPolyline"), (90, "4"), (70, "1")]
        for _ in range(4):
            rest += [(10, num(rnd.uniform(0, 3000))), (20, num(rnd.uniform(0, 1500)))]
        name = "LWPOLYLINE"
    pair(out, 0, name)
    for code, value in common + rest:
        pair(out, code, value)


def curve(out, rnd, handle):
    kind = rnd.choices(range(4), [30, 25, 25, 20])[0]
    x, y = rnd.uniform(0, 3000), rnd.uniform(0, 1500)
    common = [(5, format(handle, "X")), (330, "1F"), (100, "AcDbEntity"), (8, "CUT")]
    if kind == 0:
        # A rounded rectangle: straight sides and quarter-circle corners.
        w, h, r = rnd.uniform(30, 250), rnd.uniform(20, 150), rnd.uniform(2, 10)
        b = "0.414213562373095"
        points = [(x + r, y, "0"), (x + w - r, y, b), (x + w, y + r, "0"), (x + w, y + h - r, b),
                  (x + w - r, y + h, "0"), (x + r, y + h, b), (x, y + h - r, "0"), (x, y + r, b)]
        rest = [(100, "AcDbPolyline"), (90, "8"), (70, "1")]
        for px, py, bulge in points:
            rest += [(10, num(px)), (20, num(py))] + ([(42, bulge)] if bulge != "0" else [])
        name = "LWPOLYLINE"
    elif kind == 1:
        rest = [(100, "AcDbCircle"), (10, num(x)), (20, num(y)), (30, "0.0"), (40, num(rnd.uniform(20, 200))),
                (100, "AcDbArc"), (50, num(rnd.uniform(0, 360))), (51, num(rnd.uniform(0, 360)))]
        name = "ARC"
    elif kind == 2:
        rest = [(100, "AcDbCircle"), (10, num(x)), (20, num(y)), (30, "0.0"), (40, num(rnd.uniform(15, 130)))]
        name = "CIRCLE"
    else:
        count = rnd.randrange(5, 10)
        knots = [0.0] * 4 + [float(k) for k in range(1, count - 3)] + [float(count - 3)] * 4
        rest = [(100, "AcDbSpline"), (210, "0.0"), (220, "0.0"), (230, "1.0"), (70, "8"), (71, "3"),
                (72, str(len(knots))), (73, str(count)), (74, "0"), (42, "0.0000001"), (43, "0.0000001")]
        rest += [(40, num(k)) for k in knots]
        step = rnd.uniform(15, 90)
        for i in range(count):
            rest += [(10, num(x + i * step)), (20, num(y + rnd.uniform(-60, 60))), (30, "0.0")]
        name = "SPLINE"
    pair(out, 0, name)
    for code, value in common + rest:
        pair(out, code, value)


def part(out, rnd, handle, k):
    """One closed part on a grid cell 320 wide, and now and then its hole."""
    x, y = (k % 1000) * 320.0, (k // 1000) * 320.0
    w, h = rnd.uniform(20, 300), rnd.uniform(20, 300)
    shape = rnd.randrange(3)
    if shape == 0:
        points = [(x, y, 0), (x + w, y, 0), (x + w, y + h, 0), (x, y + h, 0)]
    elif shape == 1:
        points = [(x, y, 0), (x + w, y, 0), (x + w, y + h / 3, 0), (x + w / 3, y + h / 3, 0), (x + w / 3, y + h, 0),
                  (x, y + h, 0)]
    else:
        r = min(w, h) / 2
        points = [(x + r, y, 0), (x + w - r, y, 1), (x + w - r, y + 2 * r, 0), (x + r, y + 2 * r, 1)]
    common = [(5, format(2 * handle, "X")), (100, "AcDbEntity"), (8, "CUT")]
    pair(out, 0, "LWPOLYLINE")
    for code, value in common + [(100, "AcDbPolyline"), (90, str(len(points))), (70, "1")]:
        pair(out, code, value)
    for px, py, bulge in points:
        pair(out, 10, num(px))
        pair(out, 20, num(py))
        if bulge:
            pair(out, 42, "1.0")
    if rnd.random() < 1 / 3:
        pair(out, 0, "CIRCLE")
        for code, value in [(5, format(2 * handle + 1, "X")), (100, "AcDbEntity"), (8, "CUT"), (100, "AcDbCircle"),
                            (10, num(x + min(w, h) / 6)), (20, num(y + min(w, h) / 6)), (40, num(min(w, h) / 12))]:
            pair(out, code, value)


def tail(out):
    for code, value in [(0, "ENDSEC"), (0, "SECTION"), (2, "OBJECTS"), (0, "DICTIONARY"),
                        (5, "C"), (330, "0"), (100, "AcDbDictionary"), (0, "ENDSEC"), (0, "EOF")]:
        pair(out, code, value)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--entities", type=int, required=True)
    parser.add_argument("--mix", choices=["line-heavy", "line-free", "curve-heavy", "parts"], required=True)
    parser.add_argument("output")
    args = parser.parse_args()
    rnd = random.Random(1)
    first = 0x100
    with open(args.output, "w", encoding="ascii", newline="") as f:
        out = []
        head(out, 2 * (first + args.entities))
        for i in range(args.entities):
            if args.mix == "parts":
                part(out, rnd, first + i, i)
            elif args.mix == "curve-heavy":
                curve(out, rnd, first + i)
            elif args.mix == "line-heavy" and rnd.random() < 0.9:
                line(out, rnd, first + i)
            else:
                other(out, rnd, first + i)
            if len(out) > 20000:
                f.write("".join(out))
                out.clear()
        tail(out)
        f.write("".join(out))


if __name__ == "__main__":
    main()
