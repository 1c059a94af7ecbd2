#!/usr/bin/python3
"""Writes the drawings of every bridgeable kind that check.py converts and measures.

Run again after changing it: /usr/bin/python3 tests/curves/make_fixtures.py
"""
import math
import pathlib

import ezdxf

HERE = pathlib.Path(__file__).resolve().parent / "fixtures"
CLOCKWISE = {"extrusion": (0, 0, -1)}


def arcs(msp):
    msp.add_arc((0, 0), 200, 350, 100)                   # across angle 0
    msp.add_arc((600, 0), 300, 10, 200, dxfattribs={"layer": "CUT", "color": 1, "lineweight": 35})
    msp.add_arc((0, 600), 50, 0, 30)                     # too short for a bridge
    msp.add_arc((600, 600), 150, 30, 300, dxfattribs=CLOCKWISE)
    msp.add_circle((1200, 0), 100)
    msp.add_circle((1200, 600), 20)                      # one bridge
    msp.add_circle((1200, 1200), 160, dxfattribs=CLOCKWISE)


def rounded_rectangle(x, y, w, h, r):
    b = math.tan(math.pi / 8)  # a quarter circle
    return [(x + r, y, 0, 0, 0), (x + w - r, y, 0, 0, b), (x + w, y + r, 0, 0, 0), (x + w, y + h - r, 0, 0, b),
            (x + w - r, y + h, 0, 0, 0), (x + r, y + h, 0, 0, b), (x, y + h - r, 0, 0, 0), (x, y + r, 0, 0, b)]


def polylines(msp):
    msp.add_lwpolyline([(0, 0, 0, 0, 1), (200, 0, 0, 0, 1)], format="xyseb", close=True)  # a circle of bulges
    msp.add_lwpolyline(rounded_rectangle(400, 0, 600, 300, 40), format="xyseb", close=True)
    # Open, with a zero-length segment, per-vertex widths and a clockwise arc.
    msp.add_lwpolyline([(0, 500, 1, 2, 0), (300, 500, 2, 2, 0), (300, 500, 2, 3, -0.4), (600, 700, 3, 1, 0),
                        (900, 700, 0, 0, 0)], format="xyseb")
    msp.add_lwpolyline([(0, 1000), (500, 1000), (500, 1400)], dxfattribs={"const_width": 2.5})
    msp.add_lwpolyline([(0, 1600, 0, 0, 0.3), (400, 1600, 0, 0, 0), (400, 2000)], format="xyseb",
                       dxfattribs={**CLOCKWISE, "elevation": 5})
    msp.add_polyline2d([(1200, 0), (1500, 0), (1500, 400)], format="xy")
    closed = msp.add_polyline2d([(1200, 600, 0, 0, 0.5), (1600, 600, 0, 0, 0), (1600, 900, 0, 0, 0)],
                                format="xyseb", close=True)
    closed.dxf.layer = "CUT"


def ellipses(msp):
    msp.add_ellipse((0, 0), major_axis=(150, 80), ratio=0.4)                       # full, rotated
    msp.add_ellipse((600, 0), major_axis=(0, 300), ratio=0.5, start_param=0.5, end_param=4)
    msp.add_ellipse((0, 600), major_axis=(-200, -200), ratio=0.7, start_param=5, end_param=1)  # over 0
    msp.add_ellipse((600, 900), major_axis=(400, 0), ratio=0.1)                    # very flat
    msp.add_ellipse((1200, 0), major_axis=(100, 0), ratio=1, dxfattribs=CLOCKWISE)


def splines(msp):
    msp.add_open_spline([(0, 0), (150, 300), (300, -100), (450, 250), (600, 0)])
    msp.add_rational_spline([(0, 600), (200, 900), (400, 500), (600, 800)], [1, 3, 0.5, 1])
    quadratic = msp.add_open_spline([(0, 1200), (300, 1500), (600, 1200)], degree=2)
    quadratic.dxf.layer = "CUT"
    # Periodic and closed: the first three control points again at the end, uniform knots.
    frame = [(1000, 0), (1400, 0), (1500, 300), (1200, 500), (900, 300)]
    periodic = msp.add_spline(dxfattribs={"degree": 3, "flags": 1 | 2 | 8})
    periodic.control_points = frame + frame[:3]
    periodic.knots = list(range(len(frame) + 3 + 4))


def contours(msp):
    cut = {"layer": "CUT"}
    # A part outline of 4 LINEs and 4 ARCs, its right side drawn downwards.
    msp.add_line((20, 0), (280, 0), dxfattribs=cut)
    msp.add_arc((280, 20), 20, 270, 0, dxfattribs=cut)
    msp.add_line((300, 180), (300, 20), dxfattribs=cut)
    msp.add_arc((280, 180), 20, 0, 90, dxfattribs=cut)
    msp.add_line((280, 200), (20, 200), dxfattribs=cut)
    msp.add_arc((20, 180), 20, 90, 180, dxfattribs=cut)
    msp.add_line((0, 180), (0, 20), dxfattribs=cut)
    msp.add_arc((20, 20), 20, 180, 270, dxfattribs=cut)
    # A square of 400 drawn as 40 short LINEs.
    corners = [(600, 0), (1000, 0), (1000, 400), (600, 400)]
    for (ax, ay), (bx, by) in zip(corners, corners[1:] + corners[:1]):
        for k in range(10):
            msp.add_line((ax + (bx - ax) * k / 10, ay + (by - ay) * k / 10),
                         (ax + (bx - ax) * (k + 1) / 10, ay + (by - ay) * (k + 1) / 10), dxfattribs=cut)
    # An open chain of a polyline, a spline and an ellipse arc, its gaps falling on joints or not.
    msp.add_lwpolyline([(0, 600), (300, 600, 0.4), (500, 700)], format="xyb", dxfattribs=cut)
    msp.add_spline([(500, 700), (650, 900), (800, 600), (900, 700)], dxfattribs=cut)
    msp.add_ellipse((900, 900), major_axis=(0, -200), ratio=0.5, start_param=0, end_param=math.pi / 2,
                    dxfattribs=cut)
    # Three ends at one point: a branch, so three open contours; and the same on two layers.
    for end in [(1500, 0), (1700, 0), (1600, 300)]:
        msp.add_line((1600, 100), end, dxfattribs=cut)
    msp.add_line((2000, 0), (2000, 500), dxfattribs={"layer": "A"})
    msp.add_line((2000, 500), (2300, 500), dxfattribs={"layer": "B"})


def fit_splines(msp):
    """SPLINEs given by fit points alone, as ezdxf's add_spline() and several CAD
    programs write them: with end tangents and without, open and closed."""
    msp.add_spline([(0, 0), (150, 300), (300, -100), (450, 250), (600, 0)])
    tangents = msp.add_spline([(0, 600), (250, 800), (500, 600)], dxfattribs={"layer": "CUT", "color": 3})
    tangents.dxf.start_tangent = (0, 1, 0)
    tangents.dxf.end_tangent = (1, -1, 0)
    two = msp.add_spline([(900, 0), (1000, 400)])  # two points, bent by their tangents
    two.dxf.start_tangent = (1, 0, 0)
    two.dxf.end_tangent = (0, 1, 0)
    msp.add_spline([(900, 600), (1300, 600), (1300, 1000), (900, 1000), (900, 600)])  # ends at its start
    msp.add_spline([(1500, 0), (1600, 200), (1700, 0), (1800, 200)], degree=2)  # cubic all the same


def tilted(msp):
    """Curves in a tilted plane, at an elevation in it: their world coordinates
    (the report's, the studio's) move with the elevation."""
    plane = {"extrusion": (0.3, 0.2, 0.93)}
    msp.add_circle((100, 50, 7), 60, dxfattribs=plane)
    msp.add_arc((600, 50, -4), 150, 20, 300, dxfattribs=plane)
    msp.add_lwpolyline([(0, 400), (500, 400), (500, 700)], dxfattribs={**plane, "elevation": 12})


def main():
    HERE.mkdir(exist_ok=True)
    for name, make in [("arcs", arcs), ("polylines", polylines), ("ellipses", ellipses), ("splines", splines),
                       ("fit-splines", fit_splines), ("tilted", tilted), ("contours", contours)]:
        doc = ezdxf.new("R2010")
        doc.layers.add("CUT")
        make(doc.modelspace())
        doc.saveas(HERE / f"{name}.dxf")
    r12 = ezdxf.new("R12")
    msp = r12.modelspace()
    msp.add_polyline2d([(0, 0, 0, 0, 0.5), (400, 0, 0, 0, 0), (400, 300, 0, 0, 0)], format="xyseb", close=True)
    msp.add_arc((800, 0), 200, 90, 45)
    msp.add_circle((800, 600), 120)
    r12.saveas(HERE / "r12.dxf")


if __name__ == "__main__":
    main()
