#!/usr/bin/env bash
# talvor-cli on many files: where each result goes, what is refused before
# anything is written, a failing file among good ones, JSON lines, progress.
# Usage: batch_test.sh TALVOR_CLI FIXTURE_DIR
set -u
cli=$(realpath "$1")
fixtures=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# expect NAME CODE ARGS...: runs in $work and checks the exit code.
expect() {
    local name=$1 code=$2
    shift 2
    (cd "$work" && "$cli" "$@" >"$work/stdout" 2>"$work/stderr")
    local got=$?
    [ "$got" -eq "$code" ] || fail "$name: exit $got, expected $code ($(cat "$work/stderr"))"
}
good="full.dxf lf.dxf no-line.dxf shift-jis.dxf"
mkdir -p "$work/in/sub" "$work/out"
for f in $good; do cp "$fixtures/$f" "$work/in/"; done
cp "$fixtures/full.dxf" "$work/in/sub/UPPER.DXF"
cp "$fixtures/bad-coordinate.dxf" "$work/in/sub/"
# What a single run writes is what every file of a batch must be.
for f in $good; do "$cli" -q "$work/in/$f" "$work/$f.single" 2>/dev/null || fail "single run of $f"; done

expect "into a folder" 0 -o out -j 3 in/full.dxf in/lf.dxf in/no-line.dxf in/shift-jis.dxf
for f in $good; do cmp -s "$work/out/$f" "$work/$f.single" || fail "into a folder: $f differs from a single run"; done
grep -q "^4 files of 4 converted, 0 failed; .* made; " "$work/stdout" || fail "into a folder: summary: $(cat "$work/stdout")"
[ "$(grep -c ' -> out/' "$work/stdout")" -eq 4 ] || fail "into a folder: a line a file: $(cat "$work/stdout")"
grep -q $'\r' "$work/stderr" && fail "into a folder: progress drawn on a stderr that is no terminal"

expect "beside with a suffix" 0 -q --suffix -bridged in/full.dxf in/lf.dxf
cmp -s "$work/in/full-bridged.dxf" "$work/full.dxf.single" || fail "suffix: full-bridged.dxf differs"
[ -s "$work/in/lf-bridged.dxf" ] || fail "suffix: lf-bridged.dxf missing"
[ ! -s "$work/stdout" ] || fail "suffix: --quiet printed: $(cat "$work/stdout")"

# A folder, read with -r: .DXF in any case, earlier results left out; one bad file fails alone.
rm -rf "$work/out" && mkdir "$work/out"
expect "a folder with a bad file" 1 -r --suffix -bridged -j 1 in
grep -q "in/sub/bad-coordinate.dxf:[0-9]*: a LINE coordinate is not a number" "$work/stderr" ||
    fail "bad file: no file:line message: $(cat "$work/stderr")"
grep -q "^5 files of 6 converted, 1 failed" "$work/stdout" || fail "bad file: summary: $(cat "$work/stdout")"
cmp -s "$work/in/sub/UPPER-bridged.DXF" "$work/full.dxf.single" || fail "folder: UPPER.DXF not converted"
[ ! -e "$work/in/full-bridged-bridged.dxf" ] || fail "folder: an earlier result was bridged again"
[ ! -e "$work/in/sub/bad-coordinate-bridged.dxf" ] || fail "folder: the failed file was written"
left=$(find "$work" -name '*.tmp')
[ -z "$left" ] || fail "bad file: temporary files left: $left"

# The same results at any number of workers.
for jobs in 1 4; do
    rm -rf "$work/j$jobs" && mkdir "$work/j$jobs"
    expect "-j $jobs" 1 -q -r -o "j$jobs" -j "$jobs" in
done
diff -r "$work/j1" "$work/j4" >/dev/null || fail "-j 1 and -j 4 wrote different files"

# Folders keep apart below the output folder: two files of one name do not clash.
mkdir -p "$work/jobA/sub" "$work/jobB" "$work/kept"
cp "$fixtures/full.dxf" "$work/jobA/sub/part.dxf"
cp "$fixtures/lf.dxf" "$work/jobB/part.dxf"
expect "folders kept" 0 -q -r -o kept jobA jobB/
cmp -s "$work/kept/jobA/sub/part.dxf" "$work/full.dxf.single" || fail "folders kept: jobA/sub/part.dxf"
[ -s "$work/kept/jobB/part.dxf" ] || fail "folders kept: jobB/part.dxf missing"

# One JSON object a line, a failed file with its place.
expect "json" 1 --json -o out in/full.dxf in/sub/bad-coordinate.dxf
/usr/bin/python3 - "$work/stdout" <<'PY' || fail "json: $(cat "$work/stdout")"
import json, sys
lines = [json.loads(line) for line in open(sys.argv[1])]
assert len(lines) == 2, lines
by = {line["input"]: line for line in lines}
assert by["in/full.dxf"]["converted"] and by["in/full.dxf"]["bridges"] > 0
bad = by["in/sub/bad-coordinate.dxf"]
assert not bad["converted"] and bad["error"]["line"] > 0, bad
PY

# Refused before anything is written: exit 2, no output.
rm -rf "$work/out" && mkdir "$work/out" "$work/other"
cp "$fixtures/full.dxf" "$work/other/full.dxf"
while IFS='|' read -r name message args; do
    # shellcheck disable=SC2086
    expect "$name" 2 $args
    grep -qF -- "$message" "$work/stderr" || fail "$name: stderr lacks '$message': $(cat "$work/stderr")"
    [ -z "$(ls "$work/out")" ] || fail "$name: something was written"
done <<'CASES'
two inputs one output|would both be written to out/full.dxf|-o out in/full.dxf other/full.dxf
output over an input|would be written over an input|-o in in/full.dxf
folder without -r|in is a folder: give -r|-o out in
no such folder|-o nowhere: no such folder|-o nowhere in/full.dxf
empty suffix|--suffix needs a text|--suffix= in/full.dxf
both places|-o and --suffix are two places to write|-o out --suffix -b in/full.dxf
standard input|the standard input cannot be one of many files|-o out -
no workers|-j takes a number of files at a time above 0, not '0'|-j 0 -o out in/full.dxf
report in a batch|--report, --preview and --dry-run take one INPUT|--report r.json -o out in/full.dxf
CASES

# On a terminal, one progress line that is written over in place; none with --quiet.
if command -v script >/dev/null; then
    script -qec "cd '$work' && '$cli' -r -o out in" /dev/null >"$work/tty" 2>&1
    grep -q $'\r.*files, .* of ' "$work/tty" || fail "progress: no progress line on a terminal: $(cat -v "$work/tty")"
    rm -rf "$work/out" && mkdir "$work/out"
    script -qec "cd '$work' && '$cli' -q -r -o out in" /dev/null >"$work/tty" 2>&1
    grep -q 'files, ' "$work/tty" && fail "progress: drawn with --quiet"
fi

[ "$failures" -eq 0 ] && echo "all batch checks passed"
exit $((failures > 0))
