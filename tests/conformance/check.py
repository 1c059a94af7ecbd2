#!/usr/bin/python3
"""Converts one drawing of a real DXF writer with talvor-cli and checks the output
with the readers that CAD and CAM programs use: ezdxf (with its auditor), GDAL's
ogrinfo and dxflib.

  /usr/bin/python3 check.py TALVOR_CLI DXFLIB_LINES INPUT WORK_DIR
"""
import pathlib
import re
import subprocess
import sys

import ezdxf

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "bench"))
from ezdxf_bridge import segments  # noqa: E402  the bridging, written again in Python

failures = []


def fail(text):
    failures.append(text)


def close(a, b):
    return abs(a - b) <= 1e-9 * max(1.0, abs(a), abs(b))


def expected_lines(doc):
    result = []
    for line in doc.modelspace().query("LINE"):
        s, e = line.dxf.start, line.dxf.end
        result += [(p, q, line.dxf.layer) for p, q in segments(s.x, s.y, e.x, e.y)]
    return result


def audit_errors(doc):
    """The kinds of audit error: code and message without the entity's handle, since
    a LINE with a fault written as several segments repeats that same fault."""
    return {(entry.code, re.sub(r"\(#[0-9A-Fa-f]+\)", "", entry.message)) for entry in doc.audit().errors}


def check_ezdxf(source, output):
    before, after = ezdxf.readfile(source), ezdxf.readfile(output)
    new_errors = audit_errors(after) - audit_errors(before)
    if new_errors:
        fail(f"ezdxf auditor: new errors {sorted(new_errors)}")
    expected = expected_lines(before)
    written = [((l.dxf.start.x, l.dxf.start.y), (l.dxf.end.x, l.dxf.end.y), l.dxf.layer)
               for l in after.modelspace().query("LINE")]
    if len(written) != len(expected):
        fail(f"ezdxf: {len(written)} LINEs, expected {len(expected)}")
    for i, ((p, q, layer), (ep, eq, elayer)) in enumerate(zip(written, expected)):
        if not all(close(a, b) for a, b in zip(p + q, ep + eq)) or layer != elayer:
            fail(f"ezdxf: LINE {i} is {p}-{q} on {layer!r}, expected {ep}-{eq} on {elayer!r}")
            break
    return expected


def check_dxflib(reader, output, expected):
    run = subprocess.run([reader, output], capture_output=True, text=True, errors="replace")
    if run.returncode != 0:
        fail(f"dxflib: {run.stderr.strip()}")
        return
    lines = [list(map(float, row.split()[:4])) for row in run.stdout.splitlines()]
    if len(lines) != len(expected):
        fail(f"dxflib: {len(lines)} LINEs, expected {len(expected)}")
    for i, (got, (p, q, _)) in enumerate(zip(lines, expected)):
        if not all(close(a, b) for a, b in zip(got, p + q)):
            fail(f"dxflib: LINE {i} is {got}, expected {p + q}")
            break


def linestrings(path):
    run = subprocess.run(["ogrinfo", "-ro", "-al", "-geom=SUMMARY", path], capture_output=True, text=True,
                         errors="replace")
    if run.returncode != 0:
        fail(f"ogrinfo cannot open {path}: {run.stderr.strip()}")
        return 0
    return len(re.findall(r"^\s*LINESTRING\b", run.stdout, re.MULTILINE))


def check_gdal(source, output, lines_in, segments_out):
    expected = linestrings(source) - lines_in + segments_out
    got = linestrings(output)
    if got != expected:
        fail(f"ogrinfo: {got} line features, expected {expected}")


def main():
    cli, reader, source, work = sys.argv[1:]
    output = str(pathlib.Path(work) / ("bridged-" + pathlib.Path(source).name))
    run = subprocess.run([cli, "--quiet", source, output], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"talvor-cli failed: {run.stderr.strip()}")
    data = pathlib.Path(output).read_bytes()
    if data.count(b"\n") != data.count(b"\r\n") or data.count(b"\r") != data.count(b"\r\n"):
        fail("output lines do not all end in CR LF")
    original = pathlib.Path(source).read_bytes()
    lines_in = len(ezdxf.readfile(source).modelspace().query("LINE"))
    if lines_in == 0 and data != original.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n"):
        fail("a drawing without LINEs changed beyond its line ends")
    expected = check_ezdxf(source, output)
    check_dxflib(reader, output, expected)
    check_gdal(source, output, lines_in, len(expected))
    for text in failures:
        print(f"{source}: {text}", file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
