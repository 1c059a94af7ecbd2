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
[ "$(cat "$work/stdout")" = "talvor-cli 1.04" ] || fail "version: $(cat "$work/stdout")"

# A whole drawing, byte for byte as expected.
run "full drawing" 0 "" full.dxf out.dxf
cmp -s "$work/out.dxf" "$fixtures/full.expected.dxf" || fail "full drawing: output differs from full.expected.dxf"
grep -qx "full.dxf -> out.dxf: 252 lines read, 18 segments written, 13 bridges made, 3 other entities copied" \
    "$work/stdout" || fail "full drawing: summary: $(cat "$work/stdout")"
no_leftovers "full drawing"

# LF input gives the same CR LF output.
run "LF input" 0 "" --quiet lf.dxf lf-out.dxf
[ ! -s "$work/stdout" ] || fail "--quiet printed: $(cat "$work/stdout")"
cmp -s "$work/lf-out.dxf" "$fixtures/full.expected.dxf" || fail "LF input: output differs from full.expected.dxf"
all_crlf "$work/lf-out.dxf" || fail "LF input: not all lines end in CR LF"

# Shift-JIS layer names pass through as bytes.
run "Shift-JIS" 0 "" shift-jis.dxf sjis-out.dxf
layer=$(printf '\x90\xd8\x92\x66')
[ "$(LC_ALL=C grep -ac "^$layer"$'\r'"\$" "$work/sjis-out.dxf")" -eq 4 ] || fail "Shift-JIS: layer name not kept"

# A drawing without LINEs comes out unchanged.
run "no LINE" 0 "" no-line.dxf same.dxf
cmp -s "$work/same.dxf" "$work/no-line.dxf" || fail "no LINE: output differs from input"

# Settings from the options.
run "options" 0 "" --width=2 --thresholds 10,20,30,40,50 --edge 3 full.dxf opts.dxf
[ "$(grep -ac '^LINE' "$work/opts.dxf")" -gt 18 ] || fail "options: settings not applied"

# Conversion failures: exit 1, file:line: problem, old output untouched, nothing left over.
while IFS='|' read -r name input message; do
    printf 'old output' >"$work/kept.dxf"
    run "$name" 1 "$message" "$input" kept.dxf
    [ "$(cat "$work/kept.dxf")" = "old output" ] || fail "$name: existing output changed"
    no_leftovers "$name"
done <<'CASES'
missing input|missing.dxf|missing.dxf: cannot open the input file: No such file or directory
no entities|no-entities.dxf|no-entities.dxf:82: the input ends before an ENTITIES section
no endsec|no-endsec.dxf|no-endsec.dxf:236: the input ends inside the ENTITIES section (no ENDSEC)
no eof|no-eof.dxf|no-eof.dxf:250: the input ends without the end-of-file marker (0/EOF)
bad coordinate|bad-coordinate.dxf|bad-coordinate.dxf:102: a LINE coordinate is not a number: group " 11" has "1,5"
binary|binary.dxf|binary.dxf:1: this is a binary DXF file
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
width fault|ブリッジ幅が0以下です。|--width 0 full.dxf x.dxf
width title|ブリッジ幅エラー|--width abc full.dxf x.dxf
threshold fault|ブリッジ条件に誤りがあります。|--thresholds 100,300,200,600,800 full.dxf x.dxf
threshold title|ブリッジ条件エラー|--thresholds 100,200,x,600,800 full.dxf x.dxf
edge fault|端からの値が負です。|--edge -1 full.dxf x.dxf
edge title|端からの条件エラー|--edge 4,0 full.dxf x.dxf
CASES
[ ! -e "$work/x.dxf" ] || fail "a refused run wrote x.dxf"
cmp -s "$work/full.dxf" "$fixtures/full.dxf" || fail "the input was changed"
no_leftovers "usage errors"

[ "$failures" -eq 0 ] && echo "all command-line checks passed"
exit $((failures > 0))
