#!/usr/bin/python3
"""Bridge plans end to end: a run's plan saved, edited and replayed; options beside
it override its settings; a drawing changed since names the contour that no
longer matches and still converts; plans that are no JSON, of another version or
with a bridge past its contour fail with file, line and reason, writing nothing.

  /usr/bin/python3 check.py TALVOR_CLI WORK_DIR
"""
import json
import math
import pathlib
import subprocess
import sys

import ezdxf
import jsonschema

from gaps import gaps

SCHEMA = pathlib.Path(__file__).resolve().parents[2] / "docs" / "plan.schema.json"

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run(cli, *args):
    return subprocess.run([cli, *args], capture_output=True, text=True)


def drawing(path, moved=False):
    """A 200 x 100 rectangle of four LINEs, and a circle."""
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    corners = [(0, 0), (200, 0), (200, 100), (0, 100)]
    for k in range(4):
        end = corners[(k + 1) % 4]
        if moved and k == 3:
            end = (0, 5)  # the last side no longer closes the rectangle
        msp.add_line(corners[k], end, dxfattribs={"layer": "CUT"})
    msp.add_circle((400, 50), 40, dxfattribs={"layer": "CUT"})
    doc.saveas(path)


def gap_middles(path):
    """The middles of the gaps between the rectangle's LINE pieces, as points."""
    return [(x, y, round(width, 9)) for x, y, width in gaps(path, 1e-9)]


def main():
    cli, work = sys.argv[1], pathlib.Path(sys.argv[2]) / "plan"
    work.mkdir(parents=True, exist_ok=True)
    part, plan = work / "part.dxf", work / "part.bridges.json"
    drawing(part)
    saved = run(cli, "--entities", "all", "--contours", "--save-plan", str(plan), str(part), str(work / "rule.dxf"))
    check(saved.returncode == 0, f"--save-plan failed: {saved.stderr}")
    text = json.loads(plan.read_text())
    try:
        jsonschema.validate(text, json.loads(SCHEMA.read_text()))
    except jsonschema.ValidationError as error:
        failures.append(f"the plan does not follow the schema: {error.message}")
    check(text["format"] == "talvor bridge plan" and text["version"] == 1, "the plan's head")
    rectangle = next(c for c in text["contours"] if c["kind"] == "LINE")
    check(len(rectangle["handles"]) == 4 and rectangle["length"] == 600, f"the rectangle's record: {rectangle}")

    # Moved by hand: one bridge 10 along from the contour's start, one added at 150.
    rectangle["bridges"] = [10.0, 150.0]
    plan.write_text(json.dumps(text))
    report = work / "hand.json"
    preview = work / "hand.svg"
    replay = run(cli, "--plan", "auto", "--report", str(report), "--preview", str(preview), str(part),
                 str(work / "hand.dxf"))
    check(replay.returncode == 0, f"--plan failed: {replay.stderr}")
    middles = gap_middles(work / "hand.dxf")
    for want in [(10, 0), (150, 0)]:
        check(any(math.dist(want, m[:2]) < 1e-6 and abs(m[2] - 5) < 1e-9 for m in middles),
              f"no gap of 5 centred at {want}: {middles}")
    check(len(middles) == 2, f"the rectangle has other gaps than its two: {middles}")
    told = [b["by"] for e in json.loads(report.read_text())["entities"] for b in e["bridges"] if e["kind"] == "LINE"]
    check(told == ["hand", "hand"], f"the report tells {told}")
    svg = preview.read_text()
    check('class="k"' in svg and "a bridge placed by hand" in svg, "the preview draws no hand bridge apart")
    wider = run(cli, "--plan", str(plan), "--width", "2", str(part), str(work / "wider.dxf"))
    check(wider.returncode == 0 and all(abs(m[2] - 2) < 1e-9 for m in gap_middles(work / "wider.dxf")),
          f"--width beside the plan: {wider.stderr} {gap_middles(work / 'wider.dxf')}")

    # A preset in millimetres on a drawing in metres ($INSUNITS 6, as ezdxf writes it):
    # gaps of 5 mm, 0.005 in the drawing; an option beside it overrides it.
    preset = work / "steel.json"
    preset.write_text(json.dumps({"format": "talvor preset", "version": 1, "name": "steel 3 mm",
                                  "settings": {**text["settings"], "width": 5, "units": "mm"}}))
    metric = run(cli, "--preset", str(preset), str(part), str(work / "preset.dxf"))
    check(metric.returncode == 0, f"--preset failed: {metric.stderr}")
    widths = {m[2] for m in gap_middles(work / "preset.dxf")}  # one over a corner is shorter end to end
    check(max(widths) == 0.005, f"a preset in mm gives gaps of {widths} metres, not 0.005")
    both = run(cli, "--preset", str(preset), "--plan", str(plan), str(part), str(work / "x.dxf"))
    check(both.returncode == 2 and "give one" in both.stderr, f"--preset with --plan: {both.stderr}")

    # Many files: each drawing with a plan beside it replays that plan, the others take the rule.
    batch = work / "batch"
    batch.mkdir(exist_ok=True)
    for name in ("with.dxf", "without.dxf"):
        (batch / name).write_bytes(part.read_bytes())
    (batch / "with.bridges.json").write_text(plan.read_text())
    (work / "batch-out").mkdir(exist_ok=True)
    many = run(cli, "--entities", "all", "--contours", "--plan", "auto", "-o", str(work / "batch-out"),
               str(batch / "with.dxf"), str(batch / "without.dxf"))
    check(many.returncode == 0, f"--plan auto in a batch: {many.stderr}")
    check(gap_middles(work / "batch-out" / "with.dxf") == middles, "the batch's drawing with a plan lacks its hand gaps")
    check(gap_middles(work / "batch-out" / "without.dxf") == gap_middles(work / "rule.dxf"),
          "the batch's drawing without a plan is not bridged by the rule")

    # The drawing changed since: its rectangle is bridged by the rule again, and said so.
    changed = work / "changed.dxf"
    drawing(changed, moved=True)
    moved = run(cli, "--plan", str(plan), str(changed), str(work / "changed-out.dxf"))
    check(moved.returncode == 0 and "matches no contour of the drawing" in moved.stderr,
          f"a changed drawing: {moved.returncode} {moved.stderr}")

    # Plans that cannot be used: exit 1, file, line and reason; the old output untouched.
    out = work / "kept.dxf"
    out.write_text("old")
    past = json.loads(json.dumps(text))
    next(c for c in past["contours"] if c["kind"] == "LINE")["bridges"] = [700.0]
    for name, content, said in [
        ("not-json.json", '{"format": "talvor bridge plan",\n "version": 1,\n oops}', "not-json.json:3:"),
        ("version.json", json.dumps({**text, "version": 2}), "of version 2"),
        ("past.json", json.dumps(past), "lies past its length, 600"),
    ]:
        bad = work / name
        bad.write_text(content)
        refused = run(cli, "--plan", str(bad), str(part), str(out))
        check(refused.returncode == 1 and said in refused.stderr, f"{name}: {refused.returncode} {refused.stderr}")
        check(out.read_text() == "old", f"{name}: the old output was written over")
    # Without joined contours a plan holds the settings alone, and replays them.
    alone = run(cli, "--save-plan", str(work / "x.json"), str(part), str(out))
    check(alone.returncode == 0 and '"contours":[' in (work / "x.json").read_text(),
          f"--save-plan without contours: {alone.returncode} {alone.stderr}")
    again = run(cli, "--plan", str(work / "x.json"), str(part), str(work / "again.dxf"))
    check(again.returncode == 0 and (work / "again.dxf").read_bytes() == out.read_bytes(),
          f"a plan without contours replayed: {again.returncode} {again.stderr}")

    for failure in failures:
        print(failure)
    print(f"{len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
