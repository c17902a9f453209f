#!/bin/bash
# What the virtual arm costs in the window: the CPU of the program and of the
# X server while the teach screen waits with the arm still, and while the arm
# moves (at speed 1 its picture in the card panel moves on ten times a second;
# the first half the program waits in its write of the next line for the arm
# to take it, the second half on the teach screen); the same still screen
# with the printer port a spool file (no arm) beside it.
# Runs the real program under a virtual X server of its own (Xvfb), driven by
# bench/arm.script. Needs what scripts/packages.sh test installs.
#
#   bench/arm.sh [BINARY ...]    each binary in turn (default build/varmolt)
set -e
cd "$(dirname "$0")/.."
[ -d build ] || cmake --preset default >/dev/null
cmake --build build --target varmolt varmolt_startdir >/dev/null
work=$(mktemp -d)
trap 'kill $xpid 2>/dev/null; rm -rf "$work"' EXIT

exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null &
xpid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$work/display")
export XDG_CONFIG_HOME=$work/config

# Nanoseconds of CPU a process has used (all its threads).
ticks() { awk '{ print $1 }' "/proc/$1/schedstat"; }
hz=1000000000

# cpu PID FROM TO: the percentage of one core PID and the X server used
# between FROM and TO seconds after the start.
cpu() {
    local pid=$1 from=$2 to=$3
    sleep "$from"
    local p0 x0 p1 x1
    p0=$(ticks "$pid") x0=$(ticks "$xpid")
    sleep "$((to - from))"
    p1=$(ticks "$pid") x1=$(ticks "$xpid")
    echo "program $(echo "scale=3; 100 * ($p1 - $p0) / $hz / ($to - $from)" | bc)%," \
         "X server $(echo "scale=3; 100 * ($x1 - $x0) / $hz / ($to - $from)" | bc)%"
}

binaries=("$@")
[ ${#binaries[@]} -gt 0 ] || binaries=(build/varmolt)

run() {
    rm -rf "$work/start" && cp -r build/start "$work/start"
    "$binary" --dir "$work/start" --script bench/arm.script "$@" >/dev/null 2>&1 &
    echo $!
}

for binary in "${binaries[@]}"; do
    echo "== $binary"
    pid=$(run)
    echo "arm still, teach screen (4-10 s):   $(cpu "$pid" 4 10)"
    echo "arm moving (14-30 s):               $(cpu "$pid" 4 20)"
    kill "$pid"; wait "$pid" 2>/dev/null || true

    pid=$(run --lpt spool)
    echo "no arm, teach screen (4-10 s):      $(cpu "$pid" 4 10)"
    kill "$pid"; wait "$pid" 2>/dev/null || true
done
