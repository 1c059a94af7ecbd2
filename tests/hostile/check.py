#!/usr/bin/python3
"""Drawings written to break a converter: each through the command line with the
options that once made it hang, fail for the wrong reason or write numbers that
are no numbers. Each run must end within its time limit either with exit 0 and
a drawing that ezdxf reads, whose report and preview hold only finite numbers,
or with exit 1 and a message that names the file, the line and a reason.

  /usr/bin/python3 check.py TALVOR_CLI REPRO_DIR WORK_DIR [LIMIT_SECONDS]

Exits 77 (skipped) when REPRO_DIR is absent, as on a clone without ../shared.
"""
import json
import pathlib
import re
import subprocess
import sys

import ezdxf

SKIPPED = 77
DEFAULT_LIMIT = 20  # seconds a run in an optimised build; every case here takes well under one
ALL = ["--entities", "all"]
CURVES = ALL + ["--contours"]
EVERYTHING = CURVES + ["--holes", "skip", "--corner-clearance", "0.5"]

# file, options, a text the warnings or the message must hold (or None)
CASES = [
    ("ellipse-major-1e308.dxf", ALL, "ELLIPSE at line"),
    ("spline-knots-ulps-apart.dxf", ALL, "SPLINE at line"),
    ("spline-point-1e308.dxf", ALL, "SPLINE at line"),
    ("spline-weights-huge.dxf", ALL, "SPLINE at line"),
    ("arc-radius-1e308.dxf", ALL, "1 ARC at line 5 not bridged: it is too large to bridge"),
    ("bulge-1e-308.dxf", ALL, "LWPOLYLINE at line"),
    ("preview-257-layers.dxf", CURVES + ["--preview", "{svg}"], None),
    ("preview-spline-weights-tiny.dxf", CURVES + ["--preview", "{svg}"], "SPLINE at line"),
    ("line-without-10.dxf", [], None),
]
# Drawings whose work once grew with the square of their size, made by gen_big.py.
BIG = [
    ("tiny", 100000, CURVES + ["--join-tolerance", "1e6"]),
    ("star", 100000, CURVES),
    ("lwpoly", 150000, ["-j", "1"] + ALL + ["--corner-clearance", "0.5"]),
    ("circles", 100000, CURVES + ["--holes", "skip"]),
]
FAILURE = re.compile(r"^.+:\d+: .+", re.MULTILINE)


def no_constant(name):
    raise ValueError(f"{name} in the report")


def check_run(cli, drawing, options, work, expect, failures, limit):
    name = drawing.stem + ("-" + "-".join(o.strip("-") for o in options if not o.startswith("{")) if options else "")
    out, svg, report = work / f"{name}.dxf", work / f"{name}.svg", work / f"{name}.json"
    args = [o.format(svg=svg) for o in options] + ["--report", str(report), str(drawing), str(out)]
    try:
        run = subprocess.run([cli] + args, capture_output=True, text=True, timeout=limit)
    except subprocess.TimeoutExpired:
        failures.append(f"{name}: still running after {limit:g} s")
        return
    said = run.stdout + run.stderr
    if run.returncode == 1:
        if not FAILURE.search(run.stderr):
            failures.append(f"{name}: exit 1 without file, line and reason: {run.stderr.strip()}")
    elif run.returncode != 0:
        failures.append(f"{name}: exit {run.returncode}: {run.stderr.strip()}")
        return
    else:
        try:
            ezdxf.readfile(out)
        except Exception as error:  # any refusal is the fault looked for
            failures.append(f"{name}: ezdxf cannot read the output: {error}")
        if re.search(r"(?i)\bnan\b|\binf\b", out.read_text(errors="replace")):
            failures.append(f"{name}: the output holds a number that is not finite")
        try:
            json.loads(report.read_text(), parse_constant=no_constant)
        except ValueError as error:
            failures.append(f"{name}: the report: {error}")
        if svg.exists() and any(set(d) & set("nNiI") for d in re.findall(r' d="([^"]*)"', svg.read_text())):
            failures.append(f"{name}: the preview's path data holds a number that is not finite")
    if expect and expect not in said:
        failures.append(f"{name}: expected \"{expect}\" in what it said: {said.strip()}")


def check_batch_signals(cli, repro, work, failures):
    """A signal at a random moment of a batch on four threads leaves no temporary file."""
    drawing = work / "batch-signal.dxf"
    maker = pathlib.Path(__file__).resolve().parents[2] / "bench" / "make_drawing.py"
    if not drawing.exists():
        subprocess.run([sys.executable, str(maker), "--entities", "20000", "--mix", "curve-heavy", str(drawing)],
                       check=True)
    run = subprocess.run(["bash", str(repro / "batch_signal_temp.sh"), cli, str(drawing), "20"], capture_output=True,
                         text=True, timeout=300)
    if "runs that left a temporary file: 0 of 20" not in run.stdout:
        failures.append(f"signals in a batch: {run.stdout.strip()} {run.stderr.strip()}")


def main():
    cli, repro, work = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3]) / "hostile"
    limit = float(sys.argv[4]) if len(sys.argv) > 4 else DEFAULT_LIMIT
    if not repro.is_dir():
        print(f"skipped: {repro} is absent (the hostile drawings live in ../shared beside the checkout)")
        sys.exit(SKIPPED)
    work.mkdir(parents=True, exist_ok=True)
    failures = []
    for file, options, expect in CASES:
        for opts in (options, EVERYTHING + [o for o in options if o not in CURVES]):
            check_run(cli, repro / file, opts, work, expect if opts is options else None, failures, limit)
    for kind, count, options in BIG:
        drawing = work / f"big-{kind}.dxf"
        if not drawing.exists():
            subprocess.run([sys.executable, str(repro / "gen_big.py"), kind, str(count), str(drawing)], check=True)
        check_run(cli, drawing, options, work, None, failures, limit)
    check_batch_signals(cli, repro, work, failures)
    for failure in failures:
        print(failure)
    print(f"{len(CASES) * 2 + len(BIG) + 1 - len(failures)} passed, {len(failures)} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
