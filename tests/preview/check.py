#!/usr/bin/python3
"""The preview, looked at: converts a drawing with --preview and --report,
renders the SVG to PNG with rsvg-convert and reads the pixels: the background is
white, and each bridge of the report is marked red where it lies (the
SVG's data-scale and data-origin attributes map drawing units to pixels); the
layers are SVG groups named after them; the DXF written beside the preview is
the one written without it, byte for byte; a dry run draws the same picture.

  /usr/bin/python3 check.py TALVOR_CLI DRAWING WORK_DIR [OPTION...]
"""
import json
import pathlib
import re
import struct
import subprocess
import sys
import zlib


def read_png(path):
    """Width, height and rows of RGBA bytes of an 8-bit, non-interlaced RGB or RGBA PNG."""
    data = pathlib.Path(path).read_bytes()
    at, chunks = 8, []
    width = height = 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "rsvg-convert writes 8-bit RGB or RGBA"
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    raw, stride, rows = zlib.decompress(b"".join(chunks)), width * bpp, []
    previous = bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b, c = previous[x], previous[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 4 else b"".join(bytes(line[i:i + 3]) + b"\xff" for i in range(0, stride, 3)))
        previous = line
    return width, height, rows


def pixel(rows, x, y):
    return tuple(rows[y][4 * x:4 * x + 4])


def main():
    cli, drawing, work, *options = sys.argv[1:]
    name = pathlib.Path(drawing).stem + ("-" + "-".join(o.strip("-") for o in options) if options else "")
    svg, png, report = (pathlib.Path(work) / f"preview-{name}.{ext}" for ext in ("svg", "png", "json"))
    output = pathlib.Path(work) / f"preview-{name}.dxf"
    run = subprocess.run([cli, "--quiet", "--entities", "all", *options, "--preview", str(svg), "--report", str(report),
                          drawing, str(output)], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"talvor-cli failed: {run.stderr.strip()}")
    text = svg.read_text()
    attributes = dict(re.findall(r'data-([a-z-]+)="([-0-9.e]+)"', text[:2000]))
    scale, left, top = float(attributes["scale"]), float(attributes["left"]), float(attributes["top"])
    origin_x, origin_y = float(attributes["origin-x"]), float(attributes["origin-y"])
    radius = float(attributes["mark"])
    subprocess.run(["rsvg-convert", "-o", str(png), str(svg)], check=True)
    width, height, rows = read_png(png)
    failures = []
    if pixel(rows, 2, 2)[:3] != (255, 255, 255):
        failures.append(f"the background at (2, 2) is {pixel(rows, 2, 2)}, not white")
    data = json.loads(report.read_text())
    layers = set(re.findall(r'inkscape:label="([^"]*)"', text))
    for entity in data["entities"]:
        if entity["block"] is None and entity["layer"] not in layers:
            failures.append(f"no SVG group for layer {entity['layer']}")
        for bridge in entity["bridges"]:
            mx, my = bridge["point"]
            # The mark is a red ring around the gap: look for red on it, left and right.
            cx, cy = left + (mx - origin_x) * scale, top + (origin_y - my) * scale
            found = False
            for dx in (-radius, radius):
                for ox in range(-2, 3):
                    for oy in range(-2, 3):
                        x, y = int(round(cx + dx)) + ox, int(round(cy)) + oy
                        if 0 <= x < width and 0 <= y < height:
                            r, g, b, _ = pixel(rows, x, y)
                            found = found or (r > 180 and g < 120 and b < 120)
            if not found:
                failures.append(f"{entity['kind']} #{entity['handle']}: no red mark at ({cx:.1f}, {cy:.1f})")
    plain = pathlib.Path(work) / f"preview-{name}-plain.dxf"
    again = subprocess.run([cli, "--entities", "all", *options, drawing, str(plain)], capture_output=True, text=True)
    if again.returncode != 0 or plain.read_bytes() != output.read_bytes():
        failures.append("the DXF written with a preview differs from the one written without")
    dry = subprocess.run([cli, "--quiet", "--entities", "all", *options, "--dry-run", "--preview", "-", drawing],
                         capture_output=True, text=True)
    if dry.returncode != 0 or dry.stdout != text:
        failures.append("a dry run draws otherwise than the run")
    for line in failures[:20]:
        print(f"{drawing} {' '.join(options)}: {line}", file=sys.stderr)
    print(f"{drawing}: {sum(len(e['bridges']) for e in data['entities'])} marks looked at, {len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
