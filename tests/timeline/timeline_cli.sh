#!/bin/bash
# varmolt-timeline as a teacher uses it: a scripted run of a known program
# traced by varmolt, then its rows as CSV compared with the expected ones, the
# diagram in the three picture formats, and the refusals of bad input.
#
# usage: timeline_cli.sh VARMOLT VARMOLT-TIMELINE START-DIR
set -u
varmolt=$1
timeline=$2
startdir=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/varmolt-timeline.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

cp -r "$startdir" "$work/start" && cp "$here/../scenarios/run_program.files/PROEF1.PRG" "$work/start/" || exit 1
cd "$work/start" || exit 1

# The known run: PROEF1 with the inputs the script sets (see run_program.script).
"$varmolt" --headless --dir . --load PROEF1.PRG --script "$here/../scenarios/run_program.script" \
    --trace "$work/PROEF1.trace" || fail "the run of PROEF1 ended with status $?"

"$timeline" "$work/PROEF1.trace" -o "$work/PROEF1.csv" || fail "CSV: status $?"
diff -u "$here/run_program.csv" "$work/PROEF1.csv" || fail "the CSV rows differ from run_program.csv"

# The pictures, by the file's extension (any case).
"$timeline" "$work/PROEF1.trace" -o "$work/PROEF1.png" --title PROEF1 || fail "PNG: status $?"
"$timeline" "$work/PROEF1.trace" -o "$work/PROEF1.SVG" || fail "SVG: status $?"
"$timeline" "$work/PROEF1.trace" -o "$work/PROEF1.pdf" --from 2 --to 8 || fail "PDF: status $?"
[ "$(head -c 8 "$work/PROEF1.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no PNG written"
head -c 5 "$work/PROEF1.SVG" | grep -q '<?xml' || fail "no SVG written"
grep -q '<svg' "$work/PROEF1.SVG" || fail "the SVG has no svg element"
head -c 5 "$work/PROEF1.pdf" | grep -q '%PDF-' || fail "no PDF written"
ls "$work" | grep -q 'XXXXXX\|\.PNG\.\|\.png\.' && fail "a temporary file was left behind"

# Refusals: status 2 for a wrong command line, 1 for a trace that cannot be
# read; a message naming what is wrong; an older output file left alone.
expect_refusal() {  # STATUS TEXT-IN-MESSAGE ARGS...
    local want=$1 text=$2
    shift 2
    local message
    message=$("$timeline" "$@" 2>&1 >/dev/null)
    local status=$?
    [ "$status" = "$want" ] || fail "varmolt-timeline $*: status $status, expected $want"
    [[ $message == *"$text"* ]] || fail "varmolt-timeline $*: message \"$message\" lacks \"$text\""
}
cp "$work/PROEF1.png" "$work/old.png"
printf '0.000 mode text\n1.5 out 768\n' > "$work/bad.trace"
expect_refusal 2 "must end in .svg, .png, .pdf or .csv" "$work/PROEF1.trace" -o "$work/PROEF1.gif"
expect_refusal 2 "a trace and -o FILE are needed" "$work/PROEF1.trace"
expect_refusal 2 "unknown option --colour" "$work/PROEF1.trace" -o x.png --colour red
expect_refusal 2 "--to must lie after --from" "$work/PROEF1.trace" -o x.png --from 5 --to 2
expect_refusal 2 "--ports needs two port addresses" "$work/PROEF1.trace" -o x.png --ports 768
expect_refusal 1 "$work/missing.trace" "$work/missing.trace" -o "$work/old.png"
expect_refusal 1 "line 2" "$work/bad.trace" -o "$work/old.png"
cmp -s "$work/PROEF1.png" "$work/old.png" || fail "a refused run changed the older picture"

# A run killed while it wrote its last line: drawn without that line, and told.
{ cat "$work/PROEF1.trace"; printf '9.000 out 76'; } > "$work/killed.trace"
"$timeline" "$work/killed.trace" -o "$work/killed.csv" 2> "$work/killed.err" || fail "a cut-off last line: status $?"
cmp -s "$work/PROEF1.csv" "$work/killed.csv" || fail "a cut-off last line changed the rows before it"
grep -q "cut off" "$work/killed.err" || fail "a cut-off last line was not told: $(cat "$work/killed.err")"

# A long run's trace is larger than any file of the program's own (16 MiB):
# a day on a board whose analog input never rests, a million lines.
awk 'BEGIN { printf "0.000 mode text\n"; for (i = 1; i <= 1000000; i++) printf "%.3f in 769 %d\n", i * 0.02, i % 256 }' \
    > "$work/day.trace"
[ "$(stat -c %s "$work/day.trace")" -gt $((16 * 1024 * 1024)) ] || fail "the long trace is not large enough"
"$timeline" "$work/day.trace" -o "$work/day.png" || fail "a long run's trace: status $?"
[ "$(head -c 8 "$work/day.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no PNG of the long run"

# A trace the program did not write: times that go back are told once; a
# mode name of a megabyte is drawn cut short, not "out of memory".
printf '0.000 mode text\n5.000 out 768 1\n2.000 out 768 0\n1.000 out 768 1\n' > "$work/back.trace"
"$timeline" "$work/back.trace" -o "$work/back.png" 2> "$work/back.err" || fail "times that go back: status $?"
[ "$(grep -c 'the time goes back (from 5.000 to 2.000)' "$work/back.err")" = 1 ] ||
    fail "times that go back were not told once: $(cat "$work/back.err")"
{ printf '0.000 mode '; head -c 1048576 /dev/zero | tr '\0' x; printf '\n1.000 out 768 1\n'; } > "$work/huge.trace"
"$timeline" "$work/huge.trace" -o "$work/huge.png" 2> "$work/huge.err" || fail "a huge mode name: status $? $(head -c 300 "$work/huge.err")"
[ "$(head -c 8 "$work/huge.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no PNG of the huge mode name"

"$timeline" --help | grep -q 'usage: varmolt-timeline TRACE -o FILE' || fail "--help"
"$timeline" --version | grep -Eq '^varmolt-timeline [0-9]+\.[0-9]+' || fail "--version"
exit $failed
