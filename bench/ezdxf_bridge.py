#!/usr/bin/python3
"""The bridging a user would otherwise script: ezdxf reads the drawing, each
modelspace LINE is replaced by its segments, and the drawing is saved.

  /usr/bin/python3 bench/ezdxf_bridge.py INPUT OUTPUT [WIDTH T1 T2 T3 T4 T5 EDGE]

Same positions as talvor-cli with the same settings (only for timing: ezdxf
writes its own handles and file layout).
"""
import math
import sys

import ezdxf

PI = 3.14159265358979


def angle_of(x1, y1, x2, y2):
    dx, dy = x2 - x1, y2 - y1
    if (dy == 0 and dx > 0) or (dx > 0 and dy > 0):
        return math.atan(dy / dx)
    if dy > 0 and dx == 0:
        return PI / 2
    if dx < 0:
        return PI + math.atan(dy / dx)
    if dy < 0 and dx == 0:
        return (3 * PI) / 2
    if dy < 0 and dx > 0:
        return 2 * PI + math.atan(dy / dx)
    return 0.0


def gap_distances(n, L, w, e):
    first = [e - w / 2, e + w / 2]
    last = [L - e - w / 2, L - e + w / 2]
    middle = [(L - w) / 2, (L + w) / 2]
    if n == 1:
        return middle
    if n == 2:
        return first + last
    if n == 3:
        return first + middle + last
    if n == 4:
        return first + [(2 * (e + L) - 3 * w) / 6, (2 * (e + L) + 3 * w) / 6,
                        (4 * L - 2 * e - 3 * w) / 6, (4 * L - 2 * e + 3 * w) / 6] + last
    return first + [(2 * e + L - 2 * w) / 4, (2 * e + L + 2 * w) / 4] + middle + \
        [(3 * L - 2 * e - 2 * w) / 4, (3 * L - 2 * e + 2 * w) / 4,
         (2 * L - 2 * e - w) / 2, (2 * L - 2 * e + w) / 2]


def segments(x1, y1, x2, y2, width=5.0, thresholds=(100, 200, 400, 600, 800), edge=40.0):
    """The segments a line is written as: [((x, y), (x, y)), ...], start to end."""
    length = math.sqrt((x2 - x1) ** 2 + (y2 - y1) ** 2)
    n = sum(1 for threshold in thresholds if not length < threshold)
    if n == 0:
        return [((x1, y1), (x2, y2))]
    a = angle_of(x1, y1, x2, y2)
    c, si = math.cos(a), math.sin(a)
    ends = [0.0] + gap_distances(n, length, width, edge) + [length]
    result = []
    for i in range(0, len(ends), 2):
        d0, d1 = ends[i], ends[i + 1]
        if d1 - d0 <= 0:
            continue
        p0 = (x1, y1) if i == 0 else (x1 + d0 * c, y1 + d0 * si)
        p1 = (x2, y2) if i + 2 == len(ends) else (x1 + d1 * c, y1 + d1 * si)
        result.append((p0, p1))
    return result


def bridge(line, msp, width, thresholds, edge):
    s, t = line.dxf.start, line.dxf.end
    pieces = segments(s.x, s.y, t.x, t.y, width, thresholds, edge)
    if len(pieces) == 1:
        return
    attribs = {"layer": line.dxf.layer, "linetype": line.dxf.linetype, "color": line.dxf.color}
    for p0, p1 in pieces:
        msp.add_line(p0, p1, dxfattribs=attribs)
    msp.delete_entity(line)


def main():
    args = sys.argv[1:]
    if len(args) not in (2, 9):
        sys.exit(__doc__)
    width, *rest = [float(v) for v in args[2:]] or [5.0, 100, 200, 400, 600, 800, 40]
    thresholds, edge = rest[:5], rest[5]
    doc = ezdxf.readfile(args[0])
    msp = doc.modelspace()
    for line in list(msp.query("LINE")):
        bridge(line, msp, width, thresholds, edge)
    doc.saveas(args[1])


if __name__ == "__main__":
    main()
