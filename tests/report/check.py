#!/usr/bin/python3
"""The report comes from the plan the conversion writes: converts a drawing with
--report, validates the report against docs/report.schema.json, and checks that
every gap's start and end point in the report is an end of a piece in the DXF
output (to 1e-9 of the drawing's size) and, away from contours' joints, that a
gap is the bridge width long; a dry run writes no DXF and the same entities.

  /usr/bin/python3 check.py TALVOR_CLI DRAWING WORK_DIR [OPTION...]
"""
import json
import math
import pathlib
import subprocess
import sys

import ezdxf
import jsonschema

SCHEMA = pathlib.Path(__file__).resolve().parents[2] / "docs" / "report.schema.json"
WIDTH = 5.0


def piece_ends(entity):
    kind = entity.dxftype()
    if kind == "LINE":
        return [entity.dxf.start, entity.dxf.end]
    if kind in ("ARC", "ELLIPSE"):
        return [entity.start_point, entity.end_point]
    # Polylines keep their points in object coordinates.
    if kind == "LWPOLYLINE":
        points = entity.get_points("xy")
        z = entity.dxf.elevation
        return [entity.ocs().to_wcs((p[0], p[1], z)) for p in (points[0], points[-1])] if not entity.closed else []
    if kind == "POLYLINE":
        vertices = list(entity.vertices)
        ends = [vertices[0].dxf.location, vertices[-1].dxf.location]
        return [entity.ocs().to_wcs(p) for p in ends] if not entity.is_closed else []
    if kind == "SPLINE" and len(entity.control_points):
        return [entity.control_points[0], entity.control_points[-1]]
    return []


def main():
    cli, drawing, work, *options = sys.argv[1:]
    name = pathlib.Path(drawing).stem + ("-" + "-".join(o.strip("-") for o in options) if options else "")
    output = pathlib.Path(work) / f"report-{name}.dxf"
    report_path = pathlib.Path(work) / f"report-{name}.json"
    failures = []
    run = subprocess.run([cli, "--quiet", "--entities", "all", *options, "--report", str(report_path), drawing,
                          str(output)], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"talvor-cli failed: {run.stderr.strip()}")
    report = json.loads(report_path.read_text())
    try:
        jsonschema.validate(report, json.loads(SCHEMA.read_text()))
    except jsonschema.ValidationError as error:
        failures.append(f"the report does not follow the schema: {error.message} at {list(error.absolute_path)}")
    written = ezdxf.readfile(output)
    # A block's entities keep their own coordinates, as its report records do.
    layouts = [written.modelspace()] + [b for b in written.blocks if not b.name.startswith("*")]
    ends = [(p[0], p[1]) for layout in layouts for e in layout for p in piece_ends(e)]
    xs = [x for x, _ in ends] or [0.0]
    ys = [y for _, y in ends] or [0.0]
    extent = max(1.0, math.hypot(max(xs) - min(xs), max(ys) - min(ys)))
    gaps = 0
    for entity in report["entities"]:
        where = f"{entity['kind']} #{entity['handle']}"
        for gap in entity["gaps"]:
            gaps += 1
            for key in ("start", "end"):
                x, y = gap[key]
                # A gap reaching an open entity's end (at a contour's joint) ends where the entity does.
                nearest = min((math.hypot(x - a, y - b) for a, b in ends), default=math.inf)
                at_end = gap["from" if key == "start" else "to"] in (0.0, entity["length"])
                if nearest > 1e-9 * extent and not at_end:
                    failures.append(f"{where}: the gap's {key} {gap[key]} is no piece's end ({nearest} away)")
            # A block's gaps are the width on the sheet, in the block's units.
            sheet = "--contours" not in options and entity["block"] is None
            if sheet and abs((gap["to"] - gap["from"]) - WIDTH) > 1e-9 * extent:
                failures.append(f"{where}: a gap {gap['to'] - gap['from']} long, expected {WIDTH}")
    # Each entity of a contour that holds a gap anywhere tells its contour as bridged.
    held = {(e["block"], e["contour"]) for e in report["entities"] if e["contour"] is not None and e["result"] == "bridged"}
    for e in report["entities"]:
        if e["contour"] is None:
            continue
        want = "hole" if e["result"] == "hole" else "bridged" if (e["block"], e["contour"]) in held else "no-bridge"
        if e.get("contourResult") != want:
            failures.append(f"{e['kind']} #{e['handle']}: contourResult {e.get('contourResult')}, its contour is {want}")
    told = sum(len(e["bridges"]) * e.get("placed", 1) for e in report["entities"])
    if told != report["totals"]["bridges"]:
        failures.append(f"{told} bridges told by the entities, {report['totals']['bridges']} in the totals")
    dry = subprocess.run([cli, "--quiet", "--entities", "all", *options, "--dry-run", "--report", "-", drawing],
                         capture_output=True, text=True)
    dry_report = json.loads(dry.stdout) if dry.returncode == 0 else {}
    if dry_report.get("output", "") is not None or dry_report.get("entities") != report["entities"]:
        failures.append("a dry run reports otherwise than the run")
    for text in failures:
        print(f"{drawing} {' '.join(options)}: {text}", file=sys.stderr)
    print(f"{drawing}: {len(report['entities'])} entities, {gaps} gaps, {len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
