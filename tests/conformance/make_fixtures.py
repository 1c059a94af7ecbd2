#!/usr/bin/python3
"""Writes the drawings of real DXF writers that the conformance tests convert:
ezdxf in every DXF version it writes, and GDAL's ogr2ogr.

  /usr/bin/python3 tests/conformance/make_fixtures.py

Needs Debian's python3-ezdxf and gdal-bin. The drawings are committed, so the
tests do not depend on the writers' versions; run this again to renew them.
"""
import json
import math
import pathlib
import subprocess
import tempfile

import ezdxf

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE / "fixtures"
VERSIONS = {"R12": "AC1009", "R2000": "AC1015", "R2004": "AC1018", "R2007": "AC1021",
            "R2010": "AC1024", "R2013": "AC1027", "R2018": "AC1032"}
JAPANESE_LAYER = "切断線"


def add_lines(msp):
    # Every direction, lengths on and between the default thresholds.
    for i, angle in enumerate(range(0, 360, 45)):
        for j, length in enumerate((50, 100, 150, 200, 300, 400, 500, 600, 700, 800, 1000)):
            x0, y0 = 3000.0 * i, 1200.0 * j
            a = math.radians(angle)
            msp.add_line((x0, y0), (x0 + length * math.cos(a), y0 + length * math.sin(a)),
                         dxfattribs={"layer": "CUT"})
    msp.add_line((7, 7), (7, 7), dxfattribs={"layer": "CUT"})  # zero length
    msp.add_line((0, -500), (0, -100), dxfattribs={"layer": JAPANESE_LAYER, "color": 3})
    msp.add_line((10, -50), (210, -50), dxfattribs={"linetype": "DASHED"})


def add_others(doc, msp, version):
    block = doc.blocks.new("TAB")
    block.add_line((0, 0), (900, 0))  # a LINE inside a block stays as it is
    block.add_circle((0, 0), 3)
    msp.add_blockref("TAB", (100, 100))
    msp.add_circle((500, 500), 40, dxfattribs={"layer": "CUT"})
    msp.add_arc((800, 500), 30, 10, 200, dxfattribs={"layer": "CUT"})
    msp.add_text("PART 7", dxfattribs={"height": 5, "layer": JAPANESE_LAYER}).set_pos((0, -600))
    msp.add_polyline2d([(0, 0), (100, 0), (100, 100)], dxfattribs={"layer": "CUT"})
    if version != "AC1009":
        msp.add_lwpolyline([(0, 0), (300, 0), (300, 300), (0, 300)], close=True, dxfattribs={"layer": "CUT"})


def write_ezdxf(name, version):
    doc = ezdxf.new(version, setup=True)
    doc.layers.new("CUT", dxfattribs={"color": 1})
    doc.layers.new(JAPANESE_LAYER, dxfattribs={"color": 3})
    msp = doc.modelspace()
    add_lines(msp)
    add_others(doc, msp, version)
    doc.saveas(OUT / f"ezdxf-{name}.dxf")


def write_ogr2ogr():
    shapes = [
        {"type": "LineString", "coordinates": [[0, 0], [500, 0]]},
        {"type": "LineString", "coordinates": [[0, 0], [0, 120], [250, 120]]},
        {"type": "LineString", "coordinates": [[10, 10], [710, 10]]},
        {"type": "MultiLineString", "coordinates": [[[0, 0], [1000, 0]], [[0, 50], [90, 50]]]},
        {"type": "Polygon", "coordinates": [[[0, 0], [300, 0], [300, 300], [0, 0]]]},
    ]
    features = [{"type": "Feature", "properties": {}, "geometry": shape} for shape in shapes]
    with tempfile.TemporaryDirectory() as tmp:
        source = pathlib.Path(tmp) / "shapes.geojson"
        source.write_text(json.dumps({"type": "FeatureCollection", "features": features}))
        target = OUT / "ogr2ogr.dxf"
        target.unlink(missing_ok=True)
        subprocess.run(["ogr2ogr", "-f", "DXF", str(target), str(source)], check=True)


def main():
    OUT.mkdir(exist_ok=True)
    for name, version in VERSIONS.items():
        write_ezdxf(name, version)
    write_ogr2ogr()


if __name__ == "__main__":
    main()
