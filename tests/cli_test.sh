#!/usr/bin/env bash
# talvor-cli end to end: exit codes, messages, files written and files left alone.
# Usage: cli_test.sh TALVOR_CLI FIXTURE_DIR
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

# run NAME EXPECTED_EXIT STDERR_TEXT ARGS...: runs the converter in $work, checks
# its exit code and that stderr holds STDERR_TEXT (empty: stderr must be empty).
run() {
    local name=$1 code=$2 text=$3
    shift 3
    (cd "$work" && "$cli" "$@" >"$work/stdout" 2>"$work/stderr")
    local got=$?
    [ "$got" -eq "$code" ] || fail "$name: exit $got, expected $code ($(cat "$work/stderr"))"
    if [ -z "$text" ]; then
        [ ! -s "$work/stderr" ] || fail "$name: unexpected stderr: $(cat "$work/stderr")"
    else
        grep -qF -- "$text" "$work/stderr" || fail "$name: stderr lacks '$text': $(cat "$work/stderr")"
    fi
}

# No temporary file may survive a run, whatever its outcome.
no_leftovers() {
    local left
    left=$(find "$work" -name '*.tmp')
    [ -z "$left" ] || fail "$1: temporary files left: $left"
}

all_crlf() {
    # As many CRs as LFs, every line ends in CR, and the file ends in CR LF.
    [ "$(tr -cd '\r' <"$1" | wc -c)" -eq "$(tr -cd '\n' <"$1" | wc -c)" ] &&
        ! LC_ALL=C grep -qav $'\r$' "$1" && [ "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' ')" = "0d0a" ]
}

cp "$fixtures"/*.dxf "$work/"

# Help and version.
run "help" 0 "" --help
grep -q "Usage: talvor-cli" "$work/stdout" || fail "help: no usage text"
run "version" 0 "" --version
grep -Eq '^talvor-cli 1\.04 \(commit ([0-9a-f]{12}|unknown)\)$' "$work/stdout" || fail "version: $(cat "$work/stdout")"

# A whole drawing, byte for byte as expected; the CIRCLE it leaves alone is named.
circle="talvor-cli: warning: 1 CIRCLE not bridged (only LINE entities are; see --entities)"
run "full drawing" 0 "$circle" full.dxf out.dxf
cmp -s "$work/out.dxf" "$fixtures/full.expected.dxf" || fail "full drawing: output differs from full.expected.dxf"
grep -qx "full.dxf -> out.dxf: 5 LINE entities read, 18 segments written, 13 bridges made, 3 other entities copied" \
    "$work/stdout" || fail "full drawing: summary: $(cat "$work/stdout")"
no_leftovers "full drawing"

# LF input gives the same CR LF output.
run "LF input" 0 "$circle" --quiet lf.dxf lf-out.dxf
[ ! -s "$work/stdout" ] || fail "--quiet printed: $(cat "$work/stdout")"
cmp -s "$work/lf-out.dxf" "$fixtures/full.expected.dxf" || fail "LF input: output differs from full.expected.dxf"
all_crlf "$work/lf-out.dxf" || fail "LF input: not all lines end in CR LF"

# Shift-JIS layer names pass through as bytes.
run "Shift-JIS" 0 "" shift-jis.dxf sjis-out.dxf
layer=$(printf '\x90\xd8\x92\x66')
[ "$(LC_ALL=C grep -ac "^$layer"$'\r'"\$" "$work/sjis-out.dxf")" -eq 4 ] || fail "Shift-JIS: layer name not kept"

# A drawing without LINEs comes out unchanged.
run "no LINE" 0 "$circle" no-line.dxf same.dxf
cmp -s "$work/same.dxf" "$work/no-line.dxf" || fail "no LINE: output differs from input"

# A drawing without an ENTITIES section (a header, blocks) is copied as it is, with a warning.
run "no entities" 0 "the drawing has no ENTITIES section: it was copied as it is" no-entities.dxf none.dxf
cmp -s "$work/none.dxf" "$work/no-entities.dxf" || fail "no entities: output differs from input"

# Settings from the options.
run "options" 0 "$circle" --width=2 --thresholds 10,20,30,40,50 --edge 3 full.dxf opts.dxf
[ "$(grep -ac '^LINE' "$work/opts.dxf")" -gt 18 ] || fail "options: settings not applied"
# Lengths in inches on a drawing without units: taken as millimetres, and both named.
# A part that would fall free is named; with --fail-on-fall the run fails and the old OUTPUT stays.
run "falls" 0 "1 part would fall free: too short for a bridge (threshold 1)" --entities all \
    --thresholds 900,950,960,970,980 full.dxf falls.dxf
echo old >"$work/fall.dxf"
run "fail on fall" 1 "nothing was written (--fail-on-fall): 1 part would fall free" --entities all \
    --thresholds 900,950,960,970,980 --fail-on-fall full.dxf fall.dxf
[ "$(cat "$work/fall.dxf")" = "old" ] || fail "fail on fall: the output was written over"
run "falls drawn" 0 "would fall free" --entities all --thresholds 900,950,960,970,980 --dry-run --preview falls.svg full.dxf
grep -q 'class="[fg]"' "$work/falls.svg" && grep -q "crimson (filled where closed): a part that would fall free" "$work/falls.svg" ||
    fail "falls drawn: the preview does not draw the part that would fall free"
# By part size: the circle of full.dxf fits the class and gets its two bridges; the report lists it.
run "by part size" 0 "2 open paths left without bridges: by part size" --entities all --rule size \
    --sizes 1000x1000:2 --dry-run --report sized.json full.dxf
grep -q "1 entity would be bridged: 1 CIRCLE; 2 bridges" "$work/stdout" || fail "by part size: $(cat "$work/stdout")"
grep -q '"parts": \[{"box":\[\[170.0,170.0\],\[230.0,230.0\]\],"area":2827.4333882308138,"class":1,"hole":false,"bridges":2' \
    "$work/sized.json" || fail "by part size: the report does not list the part with its class"
run "falls reported" 0 "would fall free" --entities all --thresholds 900,950,960,970,980 --dry-run \
    --report falls.json full.dxf
grep -q '"falls": \[{"box":\[\[.*"reason":"too-short"}\]' "$work/falls.json" ||
    fail "falls reported: the report does not list the part that would fall free"
run "units" 0 "its lengths were taken as millimetres" --units in full.dxf units.dxf
grep -qF "lengths in inches, the drawing's in millimetres (it names no units)" "$work/stdout" ||
    fail "units: the summary does not name both units: $(cat "$work/stdout")"

# Conversion failures: exit 1, file:line: problem, old output untouched, nothing left over.
while IFS='|' read -r name input message; do
    printf 'old output' >"$work/kept.dxf"
    run "$name" 1 "$message" "$input" kept.dxf
    [ "$(cat "$work/kept.dxf")" = "old output" ] || fail "$name: existing output changed"
    no_leftovers "$name"
done <<'CASES'
missing input|missing.dxf|missing.dxf: cannot open the input file: No such file or directory
no endsec|no-endsec.dxf|no-endsec.dxf:236: the input ends inside the ENTITIES section (no ENDSEC)
no eof|no-eof.dxf|no-eof.dxf:250: the input ends without the end-of-file marker (0/EOF)
bad coordinate|bad-coordinate.dxf|bad-coordinate.dxf:102: a LINE coordinate is not a number: group " 11" has "1,5"
binary|binary.dxf|binary.dxf:1: this is a binary DXF file
not a drawing|/bin/sh|/bin/sh:1: not a text DXF file
a device|/dev/zero|/dev/zero: cannot read the input file: it is a device, not a file
CASES
run "output folder missing" 1 "no/such/out.dxf: cannot create the output file" full.dxf no/such/out.dxf
no_leftovers "output folder missing"

# Usage errors: exit 2, nothing written.
ln -s full.dxf "$work/link.dxf"
ln "$work/full.dxf" "$work/hard.dxf"
while IFS='|' read -r name message args; do
    # shellcheck disable=SC2086
    run "$name" 2 "$message" $args
done <<'CASES'
no files|INPUT and OUTPUT are needed|
unknown option|unknown option '--bogus'|--bogus full.dxf x.dxf
same name|OUTPUT is the same file as INPUT|full.dxf full.dxf
symlink|OUTPUT is the same file as INPUT|full.dxf link.dxf
hard link|OUTPUT is the same file as INPUT|full.dxf hard.dxf
other spelling|OUTPUT is the same file as INPUT|full.dxf ./full.dxf
width not positive|talvor-cli: --width 0 is too small: it must be above 0|--width 0 full.dxf x.dxf
width no number|talvor-cli: --width 'abc' is not a number|--width abc full.dxf x.dxf
thresholds falling|talvor-cli: --thresholds: T3 200 is below T2 300: the thresholds may not fall|--thresholds 100,300,200,600,800 full.dxf x.dxf
threshold no number|talvor-cli: --thresholds: T3 'x' is not a number|--thresholds 100,200,x,600,800 full.dxf x.dxf
threshold negative|talvor-cli: --thresholds: T1 -100 is negative: a threshold is at least 0|--thresholds -100,200,400,600,800 full.dxf x.dxf
threshold 1 below width|talvor-cli: --thresholds: T1 4 is below the width 5: T1 is at least the width|--thresholds 4,200,400,600,800 full.dxf x.dxf
edge negative|talvor-cli: --edge -1 is too small: at least 0|--edge -1 full.dxf x.dxf
edge no number|talvor-cli: --edge '4,0' is not a number|--edge 4,0 full.dxf x.dxf
edge too small|talvor-cli: --edge 2 is too small: at least width / 2 = 2.5|--edge 2 full.dxf x.dxf
edge too large|talvor-cli: --edge 30 is too large: at most (T2 - width) / 2 = 27.5|--thresholds 50,60,400,600,800 --edge 30 full.dxf x.dxf
kerf negative|talvor-cli: --kerf -1 is too small: at least 0|--kerf -1 full.dxf x.dxf
edge below the widened gap|talvor-cli: --edge 3 is too small: at least (width + kerf) / 2 = 3.5|--kerf 2 --edge 3 full.dxf x.dxf
edge above with kerf|talvor-cli: --edge 27 is too large: at most (T2 - width - kerf) / 2 = 26.5|--kerf 2 --thresholds 50,60,400,600,800 --edge 27 full.dxf x.dxf
spacing zero|talvor-cli: --spacing takes a length above 0, not '0'|--spacing 0 full.dxf x.dxf
spacing below the gap|talvor-cli: --spacing 5 is too small: more than width + kerf = 5|--spacing 5 full.dxf x.dxf
min-length negative|talvor-cli: --min-length takes a length of at least 0, not '-5'|--min-length -5 full.dxf x.dxf
corner angle half a turn|talvor-cli: --corner-angle 180 is out of range: at least 0 and below 180|--corner-clearance 1 --corner-angle 180 full.dxf x.dxf
empty layer name|talvor-cli: --layers takes layer names separated by commas, not 'CUT,,A'|--layers CUT,,A full.dxf x.dxf
layers without value|talvor-cli: --exclude-layers needs a value|full.dxf x.dxf --exclude-layers
sizes without the size rule|talvor-cli: --sizes gives the classes of the size rule: it needs --rule size|--sizes 10x10:1 full.dxf x.dxf
size class of too many bridges|talvor-cli: --sizes: "10x10:9" is no size class: its bridge count is not 0 to 4 (WxH:N or AREA:N, N from 0 to 4, optionally @WIDTH)|--rule size --sizes 10x10:9 full.dxf x.dxf
rule of no kind|talvor-cli: --rule takes length or size, not 'weight'|--rule weight full.dxf x.dxf
join tolerance without contours|talvor-cli: --join-tolerance tells how close ends must be to join: it needs --contours|--join-tolerance 0.1 full.dxf x.dxf
plan in a batch|talvor-cli: --plan FILE and --save-plan take one INPUT, not -o or --suffix (--plan auto takes many)|--plan p.json -o out full.dxf
units neither mm nor in|talvor-cli: --units takes mm or in, not 'cm'|--units cm full.dxf x.dxf
shared cuts without contours|talvor-cli: --shared-cuts tells where a joined contour's gaps may go: it needs --contours|--shared-cuts ignore full.dxf x.dxf
shared cuts neither|talvor-cli: --shared-cuts takes avoid or ignore, not 'keep'|--contours --shared-cuts keep full.dxf x.dxf
corner angle without clearance|talvor-cli: --corner-angle tells what a corner is for --corner-clearance: it needs --corner-clearance|--corner-angle 45 full.dxf x.dxf
report is output|talvor-cli: --report and OUTPUT are the same file: x.dxf|--report x.dxf full.dxf x.dxf
report is input|talvor-cli: --report is the same file as INPUT: full.dxf|--report full.dxf full.dxf x.dxf
both on stdout|talvor-cli: only one of OUTPUT, --report and --preview can be the standard output|--report - full.dxf -
preview is input|talvor-cli: --preview is the same file as INPUT: full.dxf|--preview full.dxf full.dxf x.dxf
CASES
[ ! -e "$work/x.dxf" ] || fail "a refused run wrote x.dxf"
cmp -s "$work/full.dxf" "$fixtures/full.dxf" || fail "the input was changed"
no_leftovers "usage errors"

# A read-only OUTPUT is refused, as cp refuses it; --force replaces it.
cp "$work/full.dxf" "$work/locked.dxf" && chmod 444 "$work/locked.dxf"
run "read-only output" 1 "locked.dxf: cannot create the output file: it is read-only; use --force to replace it" \
    full.dxf locked.dxf
cmp -s "$work/locked.dxf" "$work/full.dxf" || fail "read-only output: the file was changed"
run "read-only output forced" 0 "not bridged" --quiet --force full.dxf locked.dxf
cmp -s "$work/locked.dxf" "$fixtures/full.expected.dxf" || fail "read-only output forced: not replaced"

# Ctrl+C on a terminal ends the progress line and says so on a line of its own:
# the run waits on a FIFO that never ends, under a pseudo-terminal that is sent ^C.
if command -v script >/dev/null; then
    mkfifo "$work/endless.fifo"
    (sleep 1; printf '\003'; sleep 1) |
        (cd "$work" && script -qfc "'$cli' endless.fifo never.dxf" "$work/interrupted.log" >/dev/null 2>&1)
    grep -q "^talvor-cli: interrupted: nothing written" <(tr -d '\r' <"$work/interrupted.log") ||
        fail "Ctrl+C: no line says so: $(cat -v "$work/interrupted.log")"
    [ ! -e "$work/never.dxf" ] || fail "Ctrl+C: an output was written"
    rm -f "$work/endless.fifo"
fi

# A dry run alone says what would be written, and writes nothing.
(cd "$work" && "$cli" --dry-run full.dxf x.dxf >"$work/dry.out" 2>"$work/dry.err") || fail "dry run alone: exit $?"
grep -q "segments would be written, [0-9]* bridges would be made" "$work/dry.out" || fail "dry run alone: no summary: $(cat "$work/dry.out")"
[ ! -e "$work/x.dxf" ] || fail "dry run alone wrote its OUTPUT"

# Standard input and output: the drawing on stdout, the summary on stderr.
(cd "$work" && cat full.dxf | "$cli" - - >piped.dxf 2>piped.err)
[ $? -eq 0 ] || fail "pipe: exit status $? ($(cat "$work/piped.err"))"
cmp -s "$work/piped.dxf" "$fixtures/full.expected.dxf" || fail "pipe: output differs from full.expected.dxf"
grep -q "^- -> -: 5 LINE entities read" "$work/piped.err" || fail "pipe: no summary on stderr: $(cat "$work/piped.err")"

# A stream that goes on after its drawing is read only as far as the drawing.
(cd "$work" && { cat full.dxf; yes; } | timeout 20 "$cli" --quiet - endless.dxf 2>/dev/null)
[ $? -eq 0 ] || fail "endless input: not converted"
cmp -s "$work/endless.dxf" "$fixtures/full.expected.dxf" || fail "endless input: output differs"

# An output that is a FIFO is written into, not replaced by a file.
mkfifo "$work/out.fifo"
cat "$work/out.fifo" >"$work/from-fifo.dxf" &
reader=$!
run "FIFO output" 0 "$circle" --quiet full.dxf out.fifo
wait "$reader"
[ -p "$work/out.fifo" ] || fail "FIFO output: the FIFO was replaced"
cmp -s "$work/from-fifo.dxf" "$fixtures/full.expected.dxf" || fail "FIFO output: output differs"
rm -f "$work/out.fifo"

# Interrupted: status 128 + the signal, and no file left beside the output.
for signal in TERM INT HUP; do
    mkfifo "$work/slow.fifo"
    (cd "$work" && exec "$cli" slow.fifo interrupted.dxf >/dev/null 2>&1) &
    converter=$!
    exec 3>"$work/slow.fifo"
    head -c 500 "$work/full.dxf" >&3
    sleep 0.3
    kill -"$signal" "$converter"
    wait "$converter"
    status=$?
    exec 3>&-
    expected=$((128 + $(kill -l "$signal")))
    [ "$status" -eq "$expected" ] || fail "SIG$signal: exit $status, expected $expected"
    [ ! -e "$work/interrupted.dxf" ] || fail "SIG$signal: an output was written"
    rm -f "$work/slow.fifo"
    no_leftovers "SIG$signal"
done

# A dry run writes the report and no drawing; the summary says so.
run "dry run" 0 "$circle" --dry-run --report dry.json full.dxf never.dxf
[ -s "$work/dry.json" ] || fail "dry run: no report"
[ ! -e "$work/never.dxf" ] || fail "dry run: a drawing was written"
grep -q "^full.dxf -> (dry run): 5 LINE entities read" "$work/stdout" || fail "dry run: summary: $(cat "$work/stdout")"
no_leftovers "dry run"

# A preview of everything draws what is no cut geometry as faint dots; the drawing is the same.
run "preview all" 0 "$circle" --preview all.svg --preview-all full.dxf all.dxf
grep -q 'class="o"' "$work/all.svg" || fail "preview all: no dots for the other entities"
cmp -s "$work/all.dxf" "$fixtures/full.expected.dxf" || fail "preview all: the drawing differs"
no_leftovers "preview all"

# --verbose names every setting the run used, before the summary.
run "verbose" 0 "$circle" --verbose --kerf 0.5 --layers 'C*' full.dxf out.dxf
for line in "kerf:             0.5" "layers:           C*" "spacing:          off" "corner-angle:     30"; do
    grep -qxF "$line" "$work/stdout" || fail "verbose: no '$line' in: $(cat "$work/stdout")"
done

[ "$failures" -eq 0 ] && echo "all command-line checks passed"
exit $((failures > 0))
