#!/bin/bash
# The README's example task and its loop over a folder of pupils' programs,
# taken from the README as they stand there and run on four programs: one
# that does the task, one whose lamps come on late, one that switches on the
# wrong outputs and one that switches them on at once. Each pupil gets one
# line, and a diagram of the run.
#
# usage: pupils.sh BUILD-DIR README
set -u
build=$1
readme=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/varmolt-pupils.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The indented block that starts with a line, up to its first empty line.
block() { awk -v first="$1" '
  !on && index($0, "    " first) == 1 { on = 1 }
  on && $0 == "" { exit }
  on { print substr($0, 5) }' "$readme"; }

cd "$work" || exit 1
block "# TAAK1:" > TAAK1.script
block "for prg in pupils/" | sed "s#build/#$build/#g" > loop.sh
[ -s TAAK1.script ] && [ -s loop.sh ] || { echo "FAIL: the task or the loop is missing from the README"; exit 1; }
cp -r "$build/start" start
mkdir pupils

# A step program of two steps: TIJD SECONDS, DIGITAAL UIT BYTE; then nothing.
program() {  # NAME TENTHS BYTE
    printf ' 1 \r\n 7             1             %-14s%-14s0 \r\n' "$3 " "$2 " > "pupils/$1.PRG"
}
program JAN 25 10
program PIET 30 10
program ANNA 25 8
program KEES 0 10

bash loop.sh > out.txt 2> err.txt || fail "the loop ended with status $?"
[ -s err.txt ] && fail "the loop wrote to stderr: $(cat err.txt)"

mapfile -t lines < out.txt
[ "${#lines[@]}" = 4 ] || fail "expected a line for each of four pupils, got: $(cat out.txt)"
want=(
  "ANNA: TAAK1.script line 7: expected port 768 to hold 10 between 2.400 and 2.700 s, but it held 0 from 0.000 s and 8 from 2.5?? s; it never held 10"
  "JAN: passed"
  "KEES: TAAK1.script line 6: expected port 768 to hold 0 at 2.000 s, but it held 10 from 0.0?? s; it held 0 until 0.0?? s and again from 4.0?? s"
  "PIET: TAAK1.script line 7: expected port 768 to hold 10 between 2.400 and 2.700 s, but it held 0 from 0.000 s; it held 10 from 3.0?? s"
)
for i in 0 1 2 3; do
  # shellcheck disable=SC2053
  [[ ${lines[$i]:-} == ${want[$i]} ]] || fail "line $((i + 1)): \"${lines[$i]:-}\" is not like \"${want[$i]}\""
done

# Each pupil's run traced to the end of the task and drawn: the late one's
# lamps come on at 3 s, after the expectation they missed.
for name in ANNA JAN KEES PIET; do
  [ -s "pupils/$name.trace" ] || fail "no trace of $name"
  [ "$(head -c 4 "pupils/$name.png" | od -An -tx1 | tr -d ' \n')" = 89504e47 ] || fail "no diagram of $name"
done
grep -Eq '^3\.0[0-9]{2} out 768 10$' pupils/PIET.trace || fail "PIET's outputs did not come on at 3 s"
exit $failed
