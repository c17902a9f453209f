#!/bin/bash
# varmolt-grade as a teacher uses it: the README's task and its four pupils,
# with a pupil whose program never stops (and so never takes the task's last
# click) and one whose file is no program. The lines, the exit status, the
# report's table and diagrams, the progress bar on a terminal, and a bad task.
#
# usage: grade_cli.sh BUILD-DIR README
set -u
build=$1
readme=$2
grade=$build/varmolt-grade
work=$(mktemp -d "${TMPDIR:-/tmp}/varmolt-grade-test.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
cd "$work" || exit 1

# The README's task, and after it a click that ends a run which has stopped.
awk '!on && index($0, "    # TAAK1:") == 1 { on = 1 } on && $0 == "" { exit } on { print substr($0, 5) }' \
    "$readme" > TAAK1.script
[ -s TAAK1.script ] || { echo "FAIL: the task is missing from the README"; exit 1; }
{ cat TAAK1.script; echo "wait 0.5"; echo "click"; } > TAAK.script

# A step program: TIJD TENTHS, DIGITAAL UIT BYTE, then a step without action.
program() {  # NAME TENTHS BYTE
    printf ' 1 \r\n 7             1             %-14s%-14s0 \r\n' "$3 " "$2 " > "$1.PRG"
}
program JAN 25 10
program PIET 30 10
program ANNA 25 8
program KEES 0 10
# LUS goes back to its first step for ever.
printf ' 2 \r\n 7             1             10            25            0 \r\n 6             0             1             0             0 \r\n' > LUS.PRG
printf 'hello\r\n' > KAPOT.PRG

"$grade" TAAK.script ANNA.PRG JAN.PRG KAPOT.PRG KEES.PRG LUS.PRG PIET.PRG --dir "$build/start" \
    --script-timeout 20 -o report.html > out.txt 2> err.txt
status=$?
[ $status = 2 ] || fail "a class with a broken file ended with status $status, not 2"
[ -s err.txt ] && fail "stderr without a terminal: $(cat err.txt)"
mapfile -t lines < out.txt
want=(
  "ANNA: TAAK.script line 7: expected port 768 to hold 10 between 2.400 and 2.700 s, but it held 0 from 0.000 s and 8 from 2.5?? s; it never held 10"
  "JAN: passed"
  "KAPOT: not graded: KAPOT.PRG, line 1: \"hello\" is not a number (the step count)"
  "KEES: TAAK.script line 6: expected port 768 to hold 0 at 2.000 s, but it held 10 from 0.0?? s; it held 0 until 0.0?? s and again from 4.5?? s"
  "LUS: cut off: TAAK.script line 10 (click): * (not taken after 20 s)"
  "PIET: TAAK.script line 7: expected port 768 to hold 10 between 2.400 and 2.700 s, but it held 0 from 0.000 s; it held 10 from 3.0?? s"
)
[ "${#lines[@]}" = 6 ] || fail "expected six lines, got: $(cat out.txt)"
for i in "${!want[@]}"; do
  # shellcheck disable=SC2053
  [[ ${lines[$i]:-} == ${want[$i]} ]] || fail "line $((i + 1)): \"${lines[$i]:-}\" is not like \"${want[$i]}\""
done

# The report: a row a pupil in the order given, the verdict and the misses,
# the run's length; a diagram for each pupil whose program ran, the misses
# marked in red on it (ANNA missed two, JAN none); ids unique in the page.
html() { xmllint --html --xpath "$1" report.html 2>/dev/null; }
[ "$(html 'count(//tbody/tr)')" = 6 ] || fail "the table has $(html 'count(//tbody/tr)') rows, not 6"
names=$(html '//tbody/tr/td[1]/a/text()' | tr '\n' ' ')
[ "$names" = "ANNA JAN KAPOT KEES LUS PIET " ] || fail "the table's names: $names"
verdicts=$(html '//tbody/tr/td[2]/b/text()' | tr '\n' ',')
[ "$verdicts" = "missed 2,passed,not graded,missed 1,cut off,missed 1," ] || fail "the table's verdicts: $verdicts"
html '//tbody/tr[1]/td[2]//li[1]/text()' | grep -q '^TAAK.script line 7: expected port 768 to hold 10 between' ||
    fail "ANNA's row does not give her first miss"
[[ $(html '//tbody/tr[2]/td[3]/text()') =~ ^4\.5[0-9]{2}\ s$ ]] || fail "JAN's run length: $(html '//tbody/tr[2]/td[3]/text()')"
[ "$(html 'count(//section//svg)')" = 5 ] || fail "$(html 'count(//section//svg)') diagrams, not 5 (none for KAPOT)"
[ "$(html 'count(//section[@id="p3"]//svg)')" = 0 ] || fail "a diagram for the broken file"
red() { html "//section[@id=\"$1\"]" | grep -o 'fill:rgb(85%,10%,10%)' | wc -l; }
[ "$(red p1)" = 4 ] || fail "ANNA's two misses are not marked on her diagram ($(red p1) red marks)"
[ "$(red p2)" = 0 ] || fail "JAN passed, yet his diagram has $(red p2) red marks"
dups=$(grep -o ' id="[^"]*"' report.html | sort | uniq -d | head -3)
[ -z "$dups" ] && [ "$(grep -c ' id="' report.html)" -gt 50 ] || fail "ids twice in the page: $dups"
# Every glyph a diagram uses is in the page.
for ref in $(grep -o 'href="#glyph-[0-9]*"' report.html | sort -u | cut -d'#' -f2 | tr -d '"'); do
  grep -q " id=\"$ref\"" report.html || fail "the glyph $ref is used but not in the page"
done

# Misses close together on a long diagram (a program cut off after waiting
# for an input that never comes): each miss's label readable, none over
# another.
printf ' 1 \r\n 7             2             10            1             0 \r\n' > WACHT.PRG
"$grade" TAAK.script WACHT.PRG --dir "$build/start" --script-timeout 20 -o wacht.html > /dev/null 2>&1
labels=$(awk '/<g style="fill:rgb\(75%,5%,5%\)/ { on = 1; first = ""; next }
  on && /<use / { match($0, / x="[0-9.]*"/); x = substr($0, RSTART + 4, RLENGTH - 5); if (first == "") first = x; last = x; next }
  on { if (first != "") print first, last; on = 0 }' wacht.html | sort -n)
[ "$(echo "$labels" | grep -c .)" = 2 ] || fail "WACHT's two misses have not two labels: $labels"
echo "$labels" | awk 'NR > 1 && $1 < end + 2 { bad = 1 } { end = $2 + 8 } END { exit bad }' ||
    fail "the labels of WACHT's misses lie over each other (first and last glyph of each: $(echo $labels))"

# Status 0 when all passed, 3 when some missed; the progress bar only on a terminal.
"$grade" TAAK.script JAN.PRG --dir "$build/start" > /dev/null 2>&1 || fail "one pupil who passed: status $?"
"$grade" TAAK.script JAN.PRG PIET.PRG --dir "$build/start" > /dev/null 2>&1
[ $? = 3 ] || fail "a class where one missed did not end with status 3"
script -qec "$grade TAAK.script JAN.PRG PIET.PRG --dir $build/start" /dev/null > tty.txt 2>&1
grep -q '\[#*\] 2/2' tty.txt || fail "no progress bar on a terminal: $(cat -v tty.txt)"
grep -q 'PIET: TAAK.script line 7' tty.txt || fail "no pupil lines on a terminal"

# A bad task is named and nothing is run.
printf 'key Enter\nexpect out 768 10 between 3 2\n' > BAD.script
"$grade" BAD.script JAN.PRG --dir "$build/start" > out.txt 2> err.txt
[ $? = 2 ] || fail "a bad task did not end with status 2"
grep -q 'BAD.script line 2' err.txt || fail "the bad task's line is not named: $(cat err.txt)"
[ -s out.txt ] && fail "pupils were graded against a bad task"
"$grade" MISSING.script JAN.PRG > /dev/null 2> err.txt
[ $? = 2 ] && grep -q MISSING.script err.txt || fail "a missing task is not named with status 2"
exit $failed
