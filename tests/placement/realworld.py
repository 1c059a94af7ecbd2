#!/usr/bin/python3
"""Every placement option at once on the drawings of other programs: each run
ends well (or with the error the drawing deserves), and ezdxf reads the output
with no kind of auditor error that the input did not have.

  /usr/bin/python3 realworld.py TALVOR_CLI WORK_DIR DRAWING...
"""
import pathlib
import subprocess
import sys

import ezdxf

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "conformance"))
from audit_kinds import audit_errors  # noqa: E402

OPTIONS = ["--entities", "all", "--contours", "--blocks", "--holes", "skip", "--corner-clearance", "1",
           "--spacing", "100", "--kerf", "0.1", "--exclude-layers", "DIM*,TEXT*"]
EXPECTED_ERRORS = {}  # a drawing of blocks alone (dxfparser_blocks.dxf) is copied as it is, with a warning


def main():
    cli, work, *drawings = sys.argv[1:]
    failures = []
    for drawing in map(pathlib.Path, drawings):
        output = pathlib.Path(work) / ("placement-" + drawing.name)
        run = subprocess.run([cli, "--quiet", *OPTIONS, str(drawing), str(output)], capture_output=True, text=True)
        if drawing.name in EXPECTED_ERRORS:
            if run.returncode != 1 or EXPECTED_ERRORS[drawing.name] not in run.stderr:
                failures.append(f"{drawing.name}: expected the error '{EXPECTED_ERRORS[drawing.name]}'")
            continue
        if run.returncode != 0:
            failures.append(f"{drawing.name}: exit {run.returncode}: {run.stderr.strip()}")
            continue
        try:
            before = ezdxf.readfile(drawing)
        except (ezdxf.DXFError, ValueError, AssertionError, AttributeError):
            continue  # Debian's ezdxf 0.18 refuses a few; the reader checks cover those
        new = audit_errors(ezdxf.readfile(output)) - audit_errors(before)
        if new:
            failures.append(f"{drawing.name}: new auditor errors {sorted(new)[:3]}")
    for text in failures:
        print(text, file=sys.stderr)
    print(f"{len(drawings)} drawings, {len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
