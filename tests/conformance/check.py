#!/usr/bin/python3
"""Converts one drawing of a real DXF writer with talvor-cli and checks the output
with the readers that CAD and CAM programs use: ezdxf (with its auditor), GDAL's
ogrinfo and dxflib. Each drawing is converted twice: with the default settings
and with settings scaled to its longest LINE, so that its LINEs get bridges.

  /usr/bin/python3 check.py TALVOR_CLI DXFLIB_LINES INPUT WORK_DIR

Besides the LINE end points, it checks what a CAD program relies on: every group
of a LINE but its handle and ends is kept in each segment, Z follows the line,
the first segment keeps the handle (so no reference dangles that did not before),
paper space is left alone, and a drawing without model-space LINEs changes only
in its line ends.
"""
import pathlib
import re
import subprocess
import sys

import ezdxf
from ezdxf import recover

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "bench"))
from ezdxf_bridge import segments  # noqa: E402  the bridging, written again in Python
from audit_kinds import audit_errors  # noqa: E402

# Drawings that cannot be converted, with the message that says why. None now: a
# drawing of blocks alone (dxfparser_blocks.dxf) is copied as it is, with a warning.
EXPECTED_ERRORS = {}

DEFAULTS = (5.0, (100.0, 200.0, 400.0, 600.0, 800.0), 40.0)

failures = []


def fail(text):
    failures.append(text)


def close(a, b):
    return abs(a - b) <= 1e-9 * max(1.0, abs(a), abs(b))


def load(path):
    """The drawing as ezdxf reads it; a file its strict reader refuses (an R12 LWPOLYLINE
    without subclass markers, say) as its recovering reader does."""
    try:
        return ezdxf.readfile(path)
    except ezdxf.DXFStructureError:
        return recover.readfile(path)[0]


def scaled_settings(doc):
    return scaled_for(max((line.dxf.start.vec2.distance(line.dxf.end.vec2)
                           for line in doc.modelspace().query("LINE")), default=0.0))


def scaled_for(longest):
    """Thresholds at 5 % to 40 % of the longest model-space LINE, so that most LINEs get bridges."""
    if longest <= 0:
        return None
    thresholds = tuple(longest * f for f in (0.05, 0.1, 0.2, 0.3, 0.4))
    width = thresholds[0] / 10
    return width, thresholds, (thresholds[1] - width) / 4


def options(settings):
    width, thresholds, edge = settings
    return ["--width", repr(width), "--thresholds", ",".join(map(repr, thresholds)), "--edge", repr(edge)]


def line_segments(line, settings):
    s, e = line.dxf.start, line.dxf.end
    width, thresholds, edge = settings
    return segments(s.x, s.y, e.x, e.y, width, thresholds, edge)


def expected_lines(doc, settings):
    return [(p, q, line.dxf.layer) for line in doc.modelspace().query("LINE") for p, q in line_segments(line, settings)]


def attributes(entity):
    attribs = entity.dxfattribs()
    names = ["handle", "start", "end"]
    if entity.doc.dxfversion <= "AC1009":
        names.append("owner")  # R12 has no owners: ezdxf makes up new ones at each load
    for name in names:
        attribs.pop(name, None)
    return attribs


def xdata(entity):
    return {app: list(tags) for app, tags in entity.xdata.data.items()} if entity.xdata else {}


def reactors(entity):
    return sorted(entity.reactors.get()) if entity.reactors else []


def check_kept_groups(source_line, pieces, handles):
    """Every segment is its LINE with other ends: the same groups, Z on the line."""
    s, e = source_line.dxf.start, source_line.dxf.end
    length = s.vec2.distance(e.vec2)
    for k, piece in enumerate(pieces):
        where = f"LINE #{source_line.dxf.handle} segment {k}"
        if attributes(piece) != attributes(source_line):
            fail(f"{where}: groups {attributes(piece)}, expected {attributes(source_line)}")
            return
        if xdata(piece) != xdata(source_line):
            fail(f"{where}: XDATA {xdata(piece)}, expected {xdata(source_line)}")
            return
        if reactors(piece) != (reactors(source_line) if k == 0 else []):
            fail(f"{where}: reactors {reactors(piece)}")
            return
        if handles and k == 0 and piece.dxf.handle != source_line.dxf.handle:
            fail(f"{where}: handle {piece.dxf.handle}, expected the LINE's {source_line.dxf.handle}")
            return
        # A LINE with no length in XY is never cut: its one segment has the LINE's ends.
        for point, whole in ((piece.dxf.start, 0.0), (piece.dxf.end, 1.0)):
            along = s.vec2.distance(point.vec2) / length if length > 0 else whole
            if not close(point.z, s.z + (e.z - s.z) * along):
                fail(f"{where}: Z {point.z} is off the line from {s} to {e}")
                return


def has_handles(path):
    return any(code == b"5" for code, _ in pairs(path))


def check_ezdxf(source, output, settings):
    before, after = load(source), load(output)
    new_errors = audit_errors(after) - audit_errors(before)
    if new_errors:
        fail(f"ezdxf auditor: new errors {sorted(new_errors)}")
    expected = expected_lines(before, settings)
    written = list(after.modelspace().query("LINE"))
    got = [((l.dxf.start.x, l.dxf.start.y), (l.dxf.end.x, l.dxf.end.y), l.dxf.layer) for l in written]
    if len(got) != len(expected):
        fail(f"ezdxf: {len(got)} LINEs, expected {len(expected)}")
        return expected
    for i, ((p, q, layer), (ep, eq, elayer)) in enumerate(zip(got, expected)):
        if not all(close(a, b) for a, b in zip(p + q, ep + eq)) or layer != elayer:
            fail(f"ezdxf: LINE {i} is {p}-{q} on {layer!r}, expected {ep}-{eq} on {elayer!r}")
            return expected
    # Without handles in the file, ezdxf makes up its own at each load.
    handles = has_handles(source)
    if not handles and has_handles(output):
        fail("a drawing without handles got some")
    at = 0
    for line in before.modelspace().query("LINE"):
        count = len(line_segments(line, settings))
        check_kept_groups(line, written[at:at + count], handles)
        at += count
    for name in before.layout_names():
        if name == "Model":
            continue
        kept = [attributes(l) | {"handle": l.dxf.handle if handles else ""} for l in before.layout(name).query("LINE")]
        if kept != [attributes(l) | {"handle": l.dxf.handle if handles else ""} for l in after.layout(name).query("LINE")]:
            fail(f"ezdxf: the LINEs of layout {name!r} changed")
    return expected


def pairs(path):
    lines = re.split(rb"\r\n|\r|\n", pathlib.Path(path).read_bytes())
    return [(lines[i].strip(), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]


# Groups whose value refers to another object by its handle.
POINTER_CODES = {str(c).encode() for c in [*range(320, 370), *range(390, 400), 480, 481, 1005]}


def dangling(path):
    handles, references = set(), set()
    for code, value in pairs(path):
        if code in (b"5", b"105"):
            handles.add(value.strip().upper())
        elif code in POINTER_CODES and value.strip() not in (b"", b"0"):
            references.add(value.strip().upper())
    return references - handles


def check_references(source, output):
    new = dangling(output) - dangling(source)
    if new:
        fail(f"{len(new)} references point at no object, e.g. {sorted(new)[:5]}")


def dxflib_rows(reader, path):
    run = subprocess.run([reader, path], capture_output=True, text=True, errors="replace")
    if run.returncode != 0:
        fail(f"dxflib: {run.stderr.strip()}")
        return None
    return [list(map(float, row.split()[:4])) for row in run.stdout.splitlines()]


def check_dxflib(reader, source, output, expected, lines_in, segments_out, paper_lines):
    rows, before = dxflib_rows(reader, output), dxflib_rows(reader, source)
    if rows is None or before is None:
        return
    if len(rows) != len(before) - lines_in + segments_out:
        fail(f"dxflib: {len(rows)} LINEs, expected {len(before) - lines_in + segments_out}")
        return
    if paper_lines or expected is None:
        return  # dxflib does not say which space a LINE is in
    for i, (got, (p, q, _)) in enumerate(zip(rows, expected)):
        if not all(close(a, b) for a, b in zip(got, p + q)):
            fail(f"dxflib: LINE {i} is {got}, expected {p + q}")
            break


def linestrings(path):
    """The line features GDAL reads, or None when it cannot open the file."""
    run = subprocess.run(["ogrinfo", "-ro", "-al", "-geom=SUMMARY", path], capture_output=True, text=True,
                         errors="replace")
    if run.returncode != 0:
        return None
    return len(re.findall(r"^\s*LINESTRING\b", run.stdout, re.MULTILINE))


def check_gdal(source, output, lines_in, segments_out):
    before = linestrings(source)
    if before is None:
        return  # GDAL's DXF driver does not take a file that starts with its BLOCKS section
    expected = before - lines_in + segments_out
    got = linestrings(output)
    if got is None:
        fail(f"ogrinfo cannot open {output}")
        return
    if got != expected:
        fail(f"ogrinfo: {got} line features, expected {expected}")


def up_to_end_of_file(data):
    """The bytes the converter reads: nothing after the first 0/EOF pair."""
    match = re.search(rb"(?:^|\r\n|\r|\n)[ \t]*0[ \t]*(\r\n|\r|\n)EOF[ \t]*(\r\n|\r|\n|$)", data)
    return data[:match.end()] if match else data


def load_or_none(path):
    """ezdxf 0.18 refuses a few real drawings outright (an R12 LWPOLYLINE without its
    subclass marker, a layer name it takes for invalid, a drawing of blocks alone
    whose entities it cannot bind): those are read by the
    other readers only, and must fail in ezdxf just as their inputs do."""
    try:
        return load(path), None
    except Exception as error:  # whatever it raises, the input and the output must raise alike
        return None, type(error).__name__


SUMMARY = re.compile(r": (\d+) LINE entit(?:y|ies) read, (\d+) segments? written")


def check_conversion(cli, reader, source, output, settings):
    args = options(settings) if settings != DEFAULTS else []
    run = subprocess.run([cli, *args, source, output], capture_output=True, text=True)
    summary = SUMMARY.search(run.stdout)
    if run.returncode != 0 or not summary:
        fail(f"talvor-cli {' '.join(args)} failed: {run.stderr.strip()}")
        return
    lines_in, segments_out = map(int, summary.groups())
    data = pathlib.Path(output).read_bytes()
    if data.count(b"\n") != data.count(b"\r\n") or data.count(b"\r") != data.count(b"\r\n"):
        fail("output lines do not all end in CR LF")
    original = re.sub(rb"\r\n|\r|\n", b"\r\n", up_to_end_of_file(pathlib.Path(source).read_bytes()))
    if not original.endswith(b"\r\n"):
        original += b"\r\n"  # the last line too ends in CR LF
    if lines_in == 0 and data != original:
        fail("a drawing without model-space LINEs changed beyond its line ends")
    doc, refused = load_or_none(source)
    expected, paper_lines = None, True
    if doc:
        paper_lines = sum(len(doc.layout(name).query("LINE")) for name in doc.layout_names() if name != "Model")
        expected = check_ezdxf(source, output, settings)
        if len(expected) != segments_out:
            fail(f"talvor-cli says {segments_out} segments, ezdxf expects {len(expected)}")
    elif load_or_none(output)[1] != refused:
        fail(f"ezdxf refuses the input ({refused}) but not the output the same way")
    check_references(source, output)
    check_dxflib(reader, source, output, expected, lines_in, segments_out, paper_lines)
    check_gdal(source, output, lines_in, segments_out)


def check_all_kinds(cli, reader, source, output, settings, extra=()):
    """Every kind bridged: the readers still read the drawing, and no reference dangles anew."""
    run = subprocess.run([cli, "--quiet", "--entities", "all", *extra, *options(settings), source, output],
                         capture_output=True, text=True)
    if run.returncode != 0:
        fail(f"talvor-cli --entities all failed: {run.stderr.strip()}")
        return
    data = pathlib.Path(output).read_bytes()
    if data.count(b"\n") != data.count(b"\r\n") or data.count(b"\r") != data.count(b"\r\n"):
        fail("--entities all: output lines do not all end in CR LF")
    before, refused = load_or_none(source)
    if before:
        after, _ = load_or_none(output)
        if after is None:
            fail("--entities all: ezdxf cannot read the output")
        elif audit_errors(after) - audit_errors(before):
            fail(f"--entities all: ezdxf auditor: new errors {sorted(audit_errors(after) - audit_errors(before))}")
    check_references(source, output)
    if dxflib_rows(reader, output) is None:
        fail("--entities all: dxflib cannot read the output")
    if linestrings(source) is not None and linestrings(output) is None:
        fail(f"--entities all: ogrinfo cannot open {output}")


def longest_dxflib_line(reader, source):
    rows = dxflib_rows(reader, source) or []
    return max((((x2 - x1) ** 2 + (y2 - y1) ** 2) ** 0.5 for x1, y1, x2, y2 in rows), default=0.0)


def main():
    cli, reader, source, work = sys.argv[1:]
    name = pathlib.Path(source).name
    output = pathlib.Path(work) / ("bridged-" + name)
    if name in EXPECTED_ERRORS:
        run = subprocess.run([cli, source, str(output)], capture_output=True, text=True)
        if run.returncode != 1 or EXPECTED_ERRORS[name] not in run.stderr:
            fail(f"expected the error '{EXPECTED_ERRORS[name]}', got exit {run.returncode}: {run.stderr.strip()}")
    else:
        check_conversion(cli, reader, source, str(output), DEFAULTS)
        doc, _ = load_or_none(source)
        scaled = scaled_settings(doc) if doc else scaled_for(longest_dxflib_line(reader, source))
        if scaled:
            check_conversion(cli, reader, source, str(output.with_suffix(".scaled.dxf")), scaled)
            check_all_kinds(cli, reader, source, str(output.with_suffix(".all.dxf")), scaled)
            check_all_kinds(cli, reader, source, str(output.with_suffix(".contours.dxf")), scaled, ["--contours"])
    for text in failures:
        print(f"{source}: {text}", file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
