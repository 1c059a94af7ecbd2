#!/usr/bin/python3
"""Draws the pictures of the README's "Placing bridges": for each option a small
drawing converted twice, without the option and with it, read back with ezdxf
and drawn as SVG (the gaps are where the outlines break; another layer grey).
Run after changing the converter's placement:

  /usr/bin/python3 docs/placing/make_pictures.py build/cli/talvor-cli
"""
import math
import pathlib
import subprocess
import sys
import tempfile

import ezdxf

HERE = pathlib.Path(__file__).resolve().parent
SETTINGS = ["--width", "12", "--thresholds", "100,200,400,600,800", "--edge", "40", "--entities", "all"]


def square(msp, x, y, w, h, layer="CUT"):
    msp.add_lwpolyline([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], close=True, dxfattribs={"layer": layer})


def kerf(msp):
    msp.add_line((0, 0), (700, 0), dxfattribs={"layer": "CUT"})


def spacing(msp):
    square(msp, 0, 0, 900, 200)


def min_length(msp):
    square(msp, 0, 0, 400, 200)
    for x in (450, 560, 670):
        msp.add_circle((x + 40, 100), 35, dxfattribs={"layer": "CUT"})


def corners(msp):
    square(msp, 0, 0, 300, 300)


def holes(msp):
    square(msp, 0, 0, 700, 400)
    msp.add_circle((150, 200), 80, dxfattribs={"layer": "CUT"})
    square(msp, 320, 60, 320, 280)
    msp.add_circle((480, 200), 90, dxfattribs={"layer": "CUT"})


def layers(msp):
    square(msp, 0, 0, 400, 250, "CUT")
    square(msp, 450, 0, 400, 250, "ENGRAVE")


def blocks(msp):
    doc = msp.doc
    part = doc.blocks.new("PART")
    part.add_lwpolyline([(0, 0), (250, 0), (250, 180), (0, 180)], close=True, dxfattribs={"layer": "CUT"})
    for k, x in enumerate((0, 300, 600)):
        msp.add_blockref("PART", (x + (180 if k == 1 else 0), 0), dxfattribs={"rotation": 90 if k == 1 else 0})


PICTURES = [
    ("kerf", kerf, ["--kerf", "10"], "--kerf 10: every gap 10 wider"),
    ("spacing", spacing, ["--spacing", "150"], "--spacing 150: a bridge at least every 150"),
    ("min-length", min_length, ["--min-length", "200", "--spacing", "100"],
     "--min-length 200 --spacing 100: small parts fall free"),
    ("corners", corners, ["--corner-clearance", "40"], "--corner-clearance 40: the bridge moves off the corner"),
    ("holes", holes, ["--holes", "skip"], "--holes skip: holes fall free, the island in one stays held"),
    ("layers", layers, ["--layers", "CUT"], "--layers CUT: the ENGRAVE layer is left alone"),
    ("blocks", blocks, ["--blocks"], "--blocks: the part's block, bridged once, in all its inserts"),
]


def outline(entity, transform=None):
    """Lists of points along the entity, in drawing units."""
    kind = entity.dxftype()
    if kind == "LINE":
        return [[entity.dxf.start, entity.dxf.end]]
    if kind in ("ARC", "CIRCLE"):
        start = math.radians(entity.dxf.start_angle) if kind == "ARC" else 0
        sweep = (math.radians(entity.dxf.end_angle) - start) % (2 * math.pi) if kind == "ARC" else 2 * math.pi
        c, r = entity.dxf.center, entity.dxf.radius
        return [[(c.x + r * math.cos(start + sweep * k / 64), c.y + r * math.sin(start + sweep * k / 64)) for k in range(65)]]
    if kind == "LWPOLYLINE":
        points = [p[:2] for p in entity.get_points("xy")]
        return [points + ([points[0]] if entity.closed else [])]
    if kind == "INSERT":
        block = entity.doc.blocks.get(entity.dxf.name)
        angle, (ix, iy) = math.radians(entity.dxf.rotation), entity.dxf.insert.vec2
        out = []
        for e in block:
            for line in outline(e):
                out.append([(ix + x * math.cos(angle) - y * math.sin(angle), iy + x * math.sin(angle) + y * math.cos(angle))
                            for x, y, *_ in line])
        return out
    return []


def panel(doc):
    lines = []
    for e in doc.modelspace():
        colour = "#888" if e.dxf.layer == "ENGRAVE" else "#000"
        for line in outline(e):
            lines.append((colour, [(p[0], p[1]) for p in line]))
    return lines


def svg(path, panels, caption):
    xs = [x for _, ls in panels for _, line in ls for x, _ in line]
    ys = [y for _, ls in panels for _, line in ls for _, y in line]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    scale = 300 / max(x1 - x0, 1)
    height = (y1 - y0) * scale
    rows = []
    for row, (title, lines) in enumerate(panels):
        top = 30 + row * (height + 40)
        rows.append(f'<text x="10" y="{top - 8:.1f}" font-size="12" font-family="sans-serif">{title}</text>')
        for colour, line in lines:
            points = " ".join(f"{10 + (x - x0) * scale:.2f},{top + (y1 - y) * scale:.2f}" for x, y in line)
            rows.append(f'<polyline points="{points}" fill="none" stroke="{colour}" stroke-width="1.5"/>')
    total = 30 + len(panels) * (height + 40)
    path.write_text(f'<svg xmlns="http://www.w3.org/2000/svg" width="{320}" height="{total + 10:.0f}" '
                    f'viewBox="0 0 320 {total + 10:.0f}">\n<title>{caption}</title>\n' + "\n".join(rows) + "\n</svg>\n")


def main():
    cli = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        for name, make, options, caption in PICTURES:
            doc = ezdxf.new("R2010")
            make(doc.modelspace())
            source = pathlib.Path(work) / f"{name}.dxf"
            doc.saveas(source)
            panels = []
            for title, extra in (("without", []), (caption, options)):
                output = pathlib.Path(work) / f"{name}-out.dxf"
                subprocess.run([cli, "--quiet", *SETTINGS, *extra, str(source), str(output)], check=True,
                               capture_output=True)
                panels.append((title, panel(ezdxf.readfile(output))))
            svg(HERE / f"{name}.svg", panels, caption)
            print(f"{name}.svg")


if __name__ == "__main__":
    main()
