#!/usr/bin/python3
"""Plans, presets and units that once crashed, hung, lost a file or cut a gap
that is not there: each case ends with its exit status and message, nothing
written where it fails, and the gaps it cuts are the gaps it counts.

  /usr/bin/python3 unusable.py TALVOR_CLI WORK_DIR [REPRO_DIR]
"""
import json
import math
import os
import pathlib
import shutil
import subprocess
import sys

import ezdxf

from gaps import gaps

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def bridges_made(cli, *args):
    """The bridges a run made, by its report; the run's result for the messages."""
    got = run(cli, "--report", "-", *args)
    try:
        return json.loads(got.stdout)["totals"]["bridges"], got
    except (ValueError, KeyError):
        return f"exit {got.returncode}: {got.stderr.strip()}", got


def run(cli, *args, timeout=60):
    try:
        return subprocess.run([cli, *map(str, args)], capture_output=True, text=True, timeout=timeout,
                              stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        return subprocess.CompletedProcess(args, -999, "", "timed out")


def rectangle(path, units=4, size=(300, 200), layer="CUT"):
    """A rectangle of four LINEs, in the units $INSUNITS names (0: none)."""
    doc = ezdxf.new("R2010")
    doc.header["$INSUNITS"] = units
    w, h = size
    corners = [(0, 0), (w, 0), (w, h), (0, h)]
    for k in range(4):
        doc.modelspace().add_line(corners[k], corners[(k + 1) % 4], dxfattribs={"layer": layer})
    doc.saveas(path)


def gap_widths(path):
    """The widths of the gaps between the LINE pieces of a drawing."""
    return sorted(width for _, _, width in gaps(path, 1e-12))


PLAN_HEAD = {"format": "talvor bridge plan", "version": 1}
PRESET_HEAD = {"format": "talvor preset", "version": 1, "name": "steel"}
SETTINGS = {"contours": True, "width": 5}


def plan_with(**settings):
    return json.dumps({**PLAN_HEAD, "settings": {**SETTINGS, **settings}, "contours": []})


def unusable_files(cli, work, part):
    """Each unusable plan and preset: exit 1, the file and the setting named, the old output kept."""
    nested = '{"format": "talvor bridge plan", "version": ' + "[" * 100000 + "]" * 100000 + "}"
    rows = [
        # (file, text, option, exit, said)
        ("format-number.json", '{"format": 1, "version": 1}', "--plan", 1, 'its "format" is not'),
        ("format-number.json", '{"format": 1, "version": 1}', "--preset", 1, 'its "format" is not'),
        ("width-1e400.json", plan_with().replace('"width": 5', '"width": 1e400'), "--plan", 1, "beyond the range of a double"),
        ("nested.json", nested, "--plan", 1, "nests deeper than"),
        ("width--5.json", plan_with(width=-5), "--plan", 1, 'the setting "width" is -5: it must be above 0'),
        ("spacing-0.json", plan_with(spacing=0), "--plan", 1, 'the setting "spacing" is 0'),
        ("join--1.json", plan_with(joinTolerance=-1), "--plan", 1, 'the setting "joinTolerance" is -1'),
        ("seven.json", plan_with(thresholds=[1, 2, 3, 4, 5, 6, 7]), "--plan", 1, "not a list of five numbers"),
        ("falling.json", plan_with(thresholds=[100, 50, 400, 600, 800]), "--plan", 1, "may not fall"),
        ("angle.json", plan_with(cornerAngle=400), "--plan", 1, 'the setting "cornerAngle" is 400'),
        ("after.json", plan_with() + " trailing", "--plan", 1, "it is no JSON"),
        ("units.json", plan_with(units="furlongs"), "--plan", 1, 'the setting "units"'),
        ("drawing-units.json", plan_with(drawingUnits="cubits"), "--plan", 1, 'the setting "drawingUnits"'),
        ("preset-width.json", json.dumps({**PRESET_HEAD, "settings": {"width": -1}}), "--preset", 1,
         'the setting "width" is -1'),
        ("bridge-nan.json", json.dumps({**PLAN_HEAD, "settings": SETTINGS, "contours": [
            {"handles": None, "forward": True, "layer": "CUT", "kind": "LINE", "start": [0, 0], "length": 1000,
             "bridges": [-1]}]}), "--plan", 1, "before its start"),
    ]
    out = work / "kept.dxf"
    for name, text, option, status, said in rows:
        bad = work / name
        bad.write_text(text)
        out.write_text("old")
        got = run(cli, option, bad, part, out)
        check(got.returncode == status and said in got.stderr and str(bad) in got.stderr,
              f"{option} {name}: exit {got.returncode}, {got.stderr.strip()}")
        check(out.read_text() == "old", f"{option} {name}: the old output was written over")
    # A line named where the file has one setting a line.
    lines = work / "lines.json"
    lines.write_text('{"format": "talvor bridge plan",\n "version": 1,\n "settings": {"contours": true,\n  "width": -5}}\n')
    got = run(cli, "--plan", lines, part, out)
    check(f"{lines}:4:" in got.stderr, f"the setting's line is not named: {got.stderr.strip()}")


def devices_and_fifos(cli, work, part):
    """A device, a FIFO, a directory or a link to one as a plan or preset: refused at once."""
    fifo = work / "fifo.json"
    if not fifo.exists():
        os.mkfifo(fifo)
    beside = work / "beside"
    beside.mkdir(exist_ok=True)
    shutil.copy(part, beside / "part.dxf")
    link = beside / "part.bridges.json"
    if link.is_symlink() or link.exists():
        link.unlink()
    link.symlink_to("/dev/zero")
    for option, path in [("--plan", "/dev/zero"), ("--preset", "/dev/zero"), ("--plan", fifo), ("--preset", fifo),
                         ("--plan", work)]:
        got = run(cli, option, path, part, work / "o.dxf", timeout=20)
        check(got.returncode == 1 and "cannot use the file" in got.stderr, f"{option} {path}: {got.returncode} {got.stderr}")
    got = run(cli, "--plan", "auto", beside / "part.dxf", work / "o.dxf", timeout=20)
    check(got.returncode == 1 and "not a regular file" in got.stderr, f"a plan beside linking to /dev/zero: {got.stderr}")


def save_plan_apart(cli, work, part):
    """--save-plan that names another file of the run is a usage error; nothing is replaced."""
    drawing = work / "in.dxf"
    shutil.copy(part, drawing)
    link = work / "link.dxf"
    if link.is_symlink() or link.exists():
        link.unlink()
    link.symlink_to(drawing)
    before = drawing.read_bytes()
    for args in [["--save-plan", drawing, drawing, work / "out.dxf"],
                 ["--save-plan", link, drawing, work / "out.dxf"],
                 ["--save-plan", link, "--dry-run", drawing],
                 ["--save-plan", work / "out.dxf", drawing, work / "out.dxf"],
                 ["--save-plan", work / "r.json", "--report", work / "r.json", drawing, work / "out.dxf"],
                 ["--save-plan", work / "p.svg", "--preview", work / "p.svg", drawing, work / "out.dxf"]]:
        got = run(cli, "--contours", *args)
        check(got.returncode == 2 and "--save-plan" in got.stderr, f"{args}: exit {got.returncode} {got.stderr}")
        check(drawing.read_bytes() == before, f"{args}: the drawing was replaced")


def batch_goes_on(cli, work, part):
    """One drawing whose plan cannot be used fails alone; the others convert; exit 1."""
    for case in ["format-number", "symlink-loop", "long-name", "nested"]:
        folder, out = work / f"batch-{case}" / "in", work / f"batch-{case}" / "out"
        shutil.rmtree(folder.parent, ignore_errors=True)
        folder.mkdir(parents=True)
        out.mkdir()
        for i in range(5):
            shutil.copy(part, folder / f"p{i}.dxf")
        name = "a" * 246 if case == "long-name" else "aa"
        shutil.copy(part, folder / f"{name}.dxf")
        plan = folder / f"{name}.bridges.json"
        if case == "format-number":
            plan.write_text('{"format": 1}')
        elif case == "symlink-loop":
            plan.symlink_to(plan.name)
        elif case == "nested":
            plan.write_text("[" * 100000)
        got = run(cli, "-q", "--contours", "-j", "1", "--plan", "auto", "-o", out, *sorted(folder.glob("*.dxf")))
        check(got.returncode == 1 and len(list(out.iterdir())) == 5 and "terminate" not in got.stderr,
              f"batch with {case}: exit {got.returncode}, {len(list(out.iterdir()))} of 6 written, {got.stderr[-300:]}")


def hand_gaps(cli, work, part):
    """Hand bridges count as the gaps they cut: overlaps once, a contour all gap left whole and named."""
    def plan(bridges):
        return json.dumps({**PLAN_HEAD, "settings": SETTINGS, "contours": [
            {"handles": None, "forward": True, "layer": "CUT", "kind": "LINE", "start": [0, 0], "length": 1000,
             "bridges": bridges}]})
    rows = [
        # (bridges, bridges made, a warning that says)
        ([100, 102, 500], 2, "overlap"),
        ([100, 500], 2, None),
        ([k * 5 for k in range(201)], 0, "left whole"),
    ]
    for bridges, made, said in rows:
        path = work / "hand.json"
        path.write_text(plan(bridges))
        got_made, got = bridges_made(cli, "--plan", path, part, work / "hand.dxf")
        check(got_made == made, f"hand bridges {bridges[:4]}…: {got_made} made, not {made}")
        check(said is None or said in got.stderr, f"hand bridges {bridges[:4]}…: {got.stderr}")
        check(len(gap_widths(work / "hand.dxf")) == made, f"hand bridges {bridges[:4]}…: the gaps cut are not {made}")


def units(cli, work):
    """Units end to end: a preset's numbers in its own unit, --drawing-units, the same count in any unit."""
    mm, inch, none = work / "mm.dxf", work / "in.dxf", work / "none.dxf"
    rectangle(mm, 4, (100, 100))
    rectangle(inch, 1, (100 / 25.4, 100 / 25.4))
    rectangle(none, 0, (100 / 25.4, 100 / 25.4))
    preset = work / "mm-preset.json"
    preset.write_text(json.dumps({**PRESET_HEAD, "settings": {
        "width": 1.5, "thresholds": [20, 50, 150, 400, 1000], "edge": 8, "contours": True, "units": "mm"}}))
    # The 400 mm perimeter at T4 400 mm: four bridges, drawn in mm or in inches.
    for drawing in [mm, inch]:
        made, got = bridges_made(cli, "--preset", preset, drawing, work / "u.dxf")
        check(made == 4, f"{drawing.name} under the mm preset: {made} bridges, not 4")
    made, got = bridges_made(cli, "--preset", preset, "--units", "in", inch, work / "u.dxf")
    widths = gap_widths(work / "u.dxf")
    check(made == 4 and all(abs(w - 1.5 / 25.4) < 1e-12 for w in widths),
          f"--units in beside an mm preset re-reads its numbers: {made} {widths}")
    made, got = bridges_made(cli, "--preset", preset, "--units", "MM", "--width", "2", inch, work / "u.dxf")
    check(all(abs(w - 2 / 25.4) < 1e-12 for w in gap_widths(work / "u.dxf")), f"--units MM --width 2: {made}")
    # A drawing without units, said to be in inches.
    made, got = bridges_made(cli, "--preset", preset, "--drawing-units", "in", none, work / "u.dxf")
    check(made == 4 and all(abs(w - 1.5 / 25.4) < 1e-12 for w in gap_widths(work / "u.dxf")),
          f"--drawing-units in: {made} {gap_widths(work / 'u.dxf')}")
    # A drawing that names the wrong units: said otherwise, with a notice.
    made, got = bridges_made(cli, "--preset", preset, "--drawing-units", "mm", inch, work / "u.dxf")
    check("--drawing-units" in got.stderr, f"a drawing's own units overridden without a word: {got.stderr}")
    # The plan records the drawing's units as said, and the replay takes them.
    saved = run(cli, "--preset", preset, "--drawing-units", "in", "--save-plan", work / "none.plan.json", none,
                work / "a.dxf")
    replay = run(cli, "--plan", work / "none.plan.json", none, work / "b.dxf")
    check(saved.returncode == 0 and replay.returncode == 0 and (work / "a.dxf").read_bytes() == (work / "b.dxf").read_bytes(),
          f"a plan on a drawing without units does not replay: {saved.stderr} {replay.stderr}")
    # An option a preset's settings leave without effect is refused as on its own.
    got = run(cli, "--preset", preset, "--corner-angle", "40", mm, work / "u.dxf")
    check(got.returncode == 2 and "it needs --corner-clearance" in got.stderr, f"--corner-angle beside a preset: {got.stderr}")
    got = run(cli, "--drawing-units", "furlongs", mm, work / "u.dxf")
    check(got.returncode == 2 and "--drawing-units" in got.stderr, f"--drawing-units furlongs: {got.stderr}")


def narrow_gaps(cli, work, repro):
    """A gap narrower than the coordinates resolve is no bridge: refused, never counted."""
    part = work / "far.dxf"
    rectangle(part, 4, (300, 200))
    for args in [["--width", "1e-15", "--thresholds", "10,20,30,40,50", "--edge", "1"],
                 ["--width", "1e-15", "--thresholds", "10,20,30,40,50", "--edge", "1", "--contours"]]:
        made, got = bridges_made(cli, *args, part, work / "n.dxf")
        check(got.returncode == 1 and "narrower than the drawing's coordinates resolve" in got.stderr,
              f"{args}: exit {got.returncode}, {made} bridges, {got.stderr.strip()}")
    light = repro / "insunits_19_light_years.dxf" if repro else None
    if light and light.exists():
        made, got = bridges_made(cli, "--entities", "all", "--contours", "--units", "mm", "--width", "2", "--thresholds",
                                 "10,20,40,60,80", "--edge", "5", light, work / "n.dxf")
        check(got.returncode == 1 and "narrower than the drawing's coordinates resolve" in got.stderr,
              f"light years: exit {got.returncode}, {made} bridges, {got.stderr.strip()}")


def plan_auto_without_plan(cli, work, part):
    got = run(cli, "--contours", "--plan", "auto", part, work / "o.dxf")
    check(got.returncode == 0 and "no plan beside" in got.stderr, f"--plan auto without a plan: {got.stderr}")
    with open(part, "rb") as stdin:
        got = subprocess.run([cli, "--contours", "--plan", "auto", "-", str(work / "o.dxf")], stdin=stdin,
                             capture_output=True, text=True)
    check(got.returncode == 0 and "standard input has no plan" in got.stderr, f"--plan auto on -: {got.stderr}")


def changed_drawing(cli, work, part):
    """Renumbered handles keep every edit; an edit that matches nothing is named by place; --strict-plan fails."""
    plan = work / "part.plan.json"
    run(cli, "--contours", "--save-plan", plan, part, work / "a.dxf")
    text = json.loads(plan.read_text())
    for c in text["contours"]:
        c["handles"] = [hex(int(h, 16) + 0x100)[2:].upper() for h in c["handles"]]
    plan.write_text(json.dumps(text))
    got = run(cli, "--plan", plan, part, work / "b.dxf")
    check(got.returncode == 0 and "matches no contour" not in got.stderr, f"renumbered handles lose edits: {got.stderr}")
    twice = work / "twice.plan.json"
    twice.write_text(json.dumps({**text, "contours": text["contours"] + text["contours"][:1]}))
    got = run(cli, "--plan", twice, part, work / "b.dxf")
    check(got.returncode == 0 and "is listed before, as contour 1" in got.stderr, f"a contour listed twice: {got.stderr}")
    text["contours"][0]["start"] = [5, 5]
    plan.write_text(json.dumps(text))
    got = run(cli, "--plan", plan, part, work / "b.dxf")
    check("on layer CUT at (5, 5)" in got.stderr, f"an unmatched edit is not named by place: {got.stderr}")
    out = work / "strict.dxf"
    out.write_text("old")
    got = run(cli, "--strict-plan", "--plan", plan, part, out)
    check(got.returncode == 1 and out.read_text() == "old", f"--strict-plan: {got.returncode} {got.stderr}")


def edits_without_contours(cli, work, part):
    """A plan whose settings join no contours replays them as the rule cuts them;
    the edits it holds are kept, named as unused."""
    plan = work / "nocontours.json"
    got = run(cli, "--contours", "--save-plan", plan, part, work / "c.dxf")
    check(got.returncode == 0, f"--save-plan: {got.stderr}")
    plan.write_text(plan.read_text().replace('"contours":true', '"contours":false'))
    got = run(cli, "--plan", plan, part, work / "p.dxf")
    rule = run(cli, part, work / "r.dxf")
    check(got.returncode == 0 and (work / "p.dxf").read_bytes() == (work / "r.dxf").read_bytes(),
          f"a plan without contours: {got.returncode} {got.stderr}")
    check("hand edit of the plan is not used" in got.stderr or "hand edits of the plan are not used" in got.stderr,
          f"unused edits are not told: {got.stderr}")


def replay_real(cli, work, realworld):
    """A run's plan replays that run's DXF byte for byte, on drawings of other programs."""
    options = [["--entities", "all", "--blocks"],  # a plan of settings alone
               ["--entities", "all", "--contours"],
               ["--entities", "all", "--contours", "--kerf", "0.3", "--corner-clearance", "2", "--spacing", "30",
                "--width", "1", "--thresholds", "5,10,20,40,80", "--edge", "3"],
               ["--entities", "all", "--contours", "--blocks", "--holes", "skip", "--units", "in", "--width", "0.1",
                "--thresholds", "1,2,4,8,16", "--edge", "0.3"]]
    for drawing in sorted(realworld.glob("*.dxf")):
        for opts in options:
            saved = run(cli, "-q", *opts, "--save-plan", work / "r.json", drawing, work / "r1.dxf")
            if saved.returncode != 0:
                continue
            replay = run(cli, "-q", "--plan", work / "r.json", drawing, work / "r2.dxf")
            check(replay.returncode == 0 and (work / "r1.dxf").read_bytes() == (work / "r2.dxf").read_bytes(),
                  f"{drawing.name} {' '.join(opts)}: the replay differs")
            # Copies at one place without handles are no contour listed twice.
            check("listed before" not in replay.stderr, f"{drawing.name} {' '.join(opts)}: {replay.stderr.strip()}")


def main():
    cli, work = sys.argv[1], pathlib.Path(sys.argv[2]) / "unusable"
    repro = pathlib.Path(sys.argv[3]) if len(sys.argv) > 3 else None
    work.mkdir(parents=True, exist_ok=True)
    part = work / "part.dxf"
    rectangle(part, 4, (300, 200))
    unusable_files(cli, work, part)
    devices_and_fifos(cli, work, part)
    save_plan_apart(cli, work, part)
    batch_goes_on(cli, work, part)
    square = work / "square.dxf"
    rectangle(square, 4, (250, 250))
    hand_gaps(cli, work, square)
    units(cli, work)
    narrow_gaps(cli, work, repro if repro and repro.exists() else None)
    plan_auto_without_plan(cli, work, part)
    changed_drawing(cli, work, part)
    edits_without_contours(cli, work, part)
    realworld = pathlib.Path(__file__).resolve().parents[3] / "shared" / "realworld" / "files"
    if realworld.exists():
        replay_real(cli, work, realworld)
    else:
        print(f"skipped the replay of real drawings: {realworld} is absent")
    if not repro or not repro.exists():
        print("skipped the light-year drawing: ../shared/repro/plans is absent")
    for failure in failures:
        print(failure)
    print(f"{len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
