#!/bin/sh
# What grading a class costs: PUPILS step programs (default 30, in the mix of
# the README's four pupils: one that does the task, one late, one with the
# wrong outputs, one at once) against the README's 4-second task, on CORES
# processors (default 4, the runs pinned to them with taskset), the report
# written. Wall time (the best of five) and the report's size.
#
#   bench/grade.sh [PUPILS] [CORES]
set -e
cd "$(dirname "$0")/.."
pupils=${1:-30}
cores=${2:-4}
[ -d build ] || cmake --preset default >/dev/null
cmake --build build --target varmolt varmolt-grade varmolt_startdir >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk '!on && index($0, "    # TAAK1:") == 1 { on = 1 } on && $0 == "" { exit } on { print substr($0, 5) }' \
    README.md > "$work/TAAK1.script"
i=0
while [ $i -lt "$pupils" ]; do
  case $((i % 4)) in
    0) tenths=25 byte=10 ;;
    1) tenths=30 byte=10 ;;
    2) tenths=25 byte=8 ;;
    *) tenths=0 byte=10 ;;
  esac
  printf ' 1 \r\n 7             1             %-14s%-14s0 \r\n' "$byte " "$tenths " > "$work/P$i.PRG"
  i=$((i + 1))
done

best=""
for run in 1 2 3 4 5; do
  start=$(date +%s.%N)
  taskset -c "0-$((cores - 1))" build/varmolt-grade "$work/TAAK1.script" "$work"/P*.PRG --dir build/start \
      -j "$cores" -o "$work/report.html" > "$work/lines" || [ $? = 3 ]
  end=$(date +%s.%N)
  wall=$(echo "$end - $start" | bc)
  if [ -z "$best" ] || [ "$(echo "$wall < $best" | bc)" = 1 ]; then best=$wall; fi
done
echo "pupils: $pupils ($(grep -c ': passed$' "$work/lines") passed), cores: $cores"
echo "wall: ${best} s (best of 5; goal <= 0.5 s)"
echo "report: $(stat -c %s "$work/report.html") bytes (goal <= 2097152)"
