#!/bin/bash
# What the real program costs in a window on a virtual X server (Xvfb): the
# CPU of the program and of the X server while the main menu waits and while
# a TIJD countdown runs (every clock tick four characters of the text screen
# change) and while it runs with the timing diagram over the panel, on a
# 1920 x 1080 screen, where the window opens at twice the monitor; and the
# program's peak resident memory over a walk of the screens (bench/walk.script:
# the menus, dialogs, the run with the diagram, the simulation, the teach
# screen with the arm moving; and the same walk without the diagram), in the
# window as it opens there and made 1280 x 960 (on a 1280 x 1024 screen, so
# that it never was larger). Run for
# each binary given, so that two builds can be compared.
#
#   bench/window_cost.sh [SECONDS] [BINARY[=ARGS] ...]
#
# SECONDS 0 measures the memory alone.
# ARGS are extra arguments for that binary, after an "=", blanks as ","
# ("build/varmolt=--panel,off"). Default: build/varmolt with the panel and
# without it. Needs Xvfb and xdotool.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true
runs=("$@")
[ ${#runs[@]} -gt 0 ] || runs=("build/varmolt=--panel,on" "build/varmolt=--panel,off")

work=$(mktemp -d)
xvfb=
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
# A virtual X server of the size given, on a display it chooses itself.
server() {
    [ -n "$xvfb" ] && kill $xvfb && wait $xvfb 2>/dev/null
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3> "$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
    export DISPLAY=":$(cat "$work/display")"
}
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config"

# Nanoseconds of CPU a process has used (all its threads).
cpu() { awk '{print $1}' "/proc/$1/schedstat"; }

# A step program of one step: a TIJD wait of 99.9 seconds.
printf ' 1 \r\n 7            1             1             999           0 \r\n' > "$work/TIJD.PRG"

# measure NAME BINARY ARGS... : starts the program on a fresh start folder with
# the script $work/NAME.script, lets it settle, and prints the CPU of program
# and X server over the measured seconds.
measure() {
    local name=$1 binary=$2
    shift 2
    rm -rf "$work/start"
    cp -r build/start "$work/start"
    cp "$work/TIJD.PRG" "$work/start/"
    cp bench/walk.PRG "$work/start/WALK.PRG"
    "$binary" --dir "$work/start" --script "$work/$name.script" "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep 2
    if [[ "$name" == walk* ]]; then
        local window size=opening
        window=$(xdotool search --pid $pid 2>/dev/null | head -1)
        if [ "$resize" = yes ] && [ -n "$window" ]; then
            xdotool windowsize "$window" 1280 960
            size="1280 x 960"
        fi
        [ -n "$window" ] && size="$size ($(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}'))"
        # The walk takes about 25 seconds.
        sleep 26
        rss=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
        kill $pid
        wait $pid 2>/dev/null || true
        local what="over the walk"
        [ "$name" = walk-plain ] && what="over the walk without the diagram"
        echo "  peak resident $what, window $size: $((rss / 1024)).$(( (rss % 1024) * 10 / 1024 )) MiB"
        return
    fi
    p0=$(cpu $pid) x0=$(cpu $xvfb)
    sleep "$seconds"
    p1=$(cpu $pid) x1=$(cpu $xvfb)
    kill $pid
    wait $pid 2>/dev/null || true
    awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v s="$seconds" -v name="$name" 'BEGIN {
        printf "  %-10s program %5.2f%% of one core, X server %5.2f%%", name, 100 * p / 1e9 / s, 100 * x / 1e9 / s }'
}

printf 'key Enter\n' > "$work/menu.script"
printf 'key Enter\nkey u\nkey u\n' > "$work/countdown.script"
printf 'key Enter\npanel timeline on\nkey u\nkey u\n' > "$work/diagram.script"
cp bench/walk.script "$work/walk.script"
# The same walk with the diagram never shown.
grep -v '^panel timeline' bench/walk.script > "$work/walk-plain.script"
for run in "${runs[@]}"; do
    binary=${run%%=*}
    args=()
    [ "$run" != "$binary" ] && IFS=, read -r -a args <<< "${run#*=}"
    echo "== $binary ${args[*]:-}"
    if [ "$seconds" != 0 ]; then
        server 1920x1080
        measure menu "$binary" "${args[@]}"
        echo
        measure countdown "$binary" --load "$work/start/TIJD.PRG" "${args[@]}"
        # The countdown is written again at every clock tick, 18.2 a second.
        awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v s="$seconds" 'BEGIN {
            printf "; a frame of four changed characters: program %.3f ms, X server %.3f ms\n", p / 1e6 / (18.2 * s), x / 1e6 / (18.2 * s) }'
        measure diagram "$binary" --load "$work/start/TIJD.PRG" "${args[@]}"
        echo
    fi
    for walk in walk walk-plain; do
        server 1920x1080
        resize=no measure $walk "$binary" --load "$work/start/WALK.PRG" "${args[@]}"
        server 1280x1024
        resize=yes measure $walk "$binary" --load "$work/start/WALK.PRG" "${args[@]}"
    done
done
