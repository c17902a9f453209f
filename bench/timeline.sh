#!/bin/sh
# What drawing the timing diagram of a long run costs: a made-up trace of an
# hour's run with EVENTS events (default 100000: steps, input changes, output
# writes, tones and printer lines in the mix a looping step program gives),
# drawn as PNG, SVG and PDF and written as CSV; wall time and peak memory of
# each, the best of three runs. Then, in a window under Xvfb, what the live
# diagram over the card panel (F11) costs while a step counts down.
#
#   bench/timeline.sh [EVENTS]
set -e
cd "$(dirname "$0")/.."
events=${1:-100000}
[ -d build ] || cmake --preset default >/dev/null
cmake --build build --target varmolt-timeline >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An hour (3600 s) of a program that loops through five steps: each step
# waits for an input pattern or a time, writes the outputs and sounds a tone.
awk -v n="$events" 'BEGIN {
  srand(1); t = 0; dt = 3600 / n; step = 0; printf "0.000 mode text\n";
  for (i = 1; i < n; i++) {
    t += dt; k = i % 10;
    if (k == 0) { step = step % 5 + 1; printf "%.3f step %d\n", t, step }
    else if (k < 4) printf "%.3f in 768 %d\n", t, int(rand() * 256)
    else if (k == 4) printf "%.3f in 769 %d\n", t, int(rand() * 256)
    else if (k < 7) printf "%.3f out 768 %d\n", t, int(rand() * 256)
    else if (k == 7) printf "%.3f out 769 %d\n", t, int(rand() * 256)
    else if (k == 8) printf "%.3f tone 500 1\n", t
    else printf "%.3f lpt 4D 20 31 30 30 2C 20 30 0D 0A\n", t
  } }' > "$work/hour.trace"
echo "trace: $(wc -l < "$work/hour.trace") events over $(tail -n 1 "$work/hour.trace" | cut -d' ' -f1) s"

for ext in png svg pdf csv; do
  best=""
  for run in 1 2 3; do
    /usr/bin/time -f "%e %M" -o "$work/time" build/varmolt-timeline "$work/hour.trace" -o "$work/hour.$ext"
    set -- $(cat "$work/time")
    if [ -z "$best" ] || [ "$(echo "$1 < $best" | bc)" = 1 ]; then best=$1; mem=$2; fi
  done
  printf '%-4s %6.2f s  %6d KiB peak  %8d bytes\n' "$ext" "$best" "$mem" "$(stat -c %s "$work/hour.$ext")"
done

# The live diagram over the card panel (F11) in a real window under a virtual
# X server of its own: CPU of the program and of the X server while a TIJD
# step counts down, with the diagram hidden and shown.
command -v Xvfb >/dev/null || { echo "(no Xvfb: the window's cost is not measured)"; exit 0; }
cmake --build build --target varmolt varmolt_startdir >/dev/null
seconds=10
cp -r build/start "$work/start"
printf ' 1 \r\n 7             1             10            600           0 \r\n' > "$work/start/TIJD.PRG"
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
exec 3<> "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$work/displayfd")
for shown in off on; do
  printf 'key Enter\nkey u\nkey u\npanel timeline %s\n' "$shown" > "$work/window.script"
  XDG_CONFIG_HOME="$work/config" build/varmolt --dir "$work/start" --load "$work/start/TIJD.PRG" --panel on \
      --script "$work/window.script" 2>/dev/null &
  pid=$!
  sleep 3
  p0=$(ticks $pid); x0=$(ticks $xvfb)
  sleep $seconds
  p1=$(ticks $pid); x1=$(ticks $xvfb)
  kill $pid; wait $pid 2>/dev/null || true
  hz=$(getconf CLK_TCK)
  echo "window, TIJD countdown, diagram $shown: program $(echo "scale=2; 100 * ($p1 - $p0) / $hz / $seconds" | bc)% of a core, X server $(echo "scale=2; 100 * ($x1 - $x0) / $hz / $seconds" | bc)%"
done
kill $xvfb; wait $xvfb 2>/dev/null || true
