"""The gaps between the LINE pieces of a drawing, for the plan checks."""
import math

import ezdxf


def gaps(path, tolerance):
    """Each gap once: its middle (x, y) and its width, between ends that no other
    piece meets (within `tolerance`) and the free end nearest to each."""
    ends = []
    for line in ezdxf.readfile(path).modelspace().query("LINE"):
        ends += [(line.dxf.start.x, line.dxf.start.y), (line.dxf.end.x, line.dxf.end.y)]
    singles = [p for p in ends if sum(1 for q in ends if math.dist(p, q) < tolerance) == 1]
    found = []
    for p in singles:
        q = min((q for q in singles if q != p), key=lambda q: math.dist(p, q))
        gap = ((p[0] + q[0]) / 2, (p[1] + q[1]) / 2, math.dist(p, q))
        if gap not in found:
            found.append(gap)
    return found
