#!/bin/bash
# The real card's reaction and its cost, in a window on a virtual X server
# (Xvfb): the card is a port file (--card devport:FILE), a step program
# answers input 1 with output 128 and input 2 with output 64, and
# build/bench/varmolt_devport_bench sets the input byte in the file and times
# the output byte (median, 99th percentile, maximum over CHANGES changes).
# Before that, the program's CPU while the step waits (the card read every
# ms) and the X server's. The floor: a plain loop that reads the file every
# ms and answers the same. Then the system calls a pass of that wait makes
# (strace over two seconds, counted per sleep; needs strace). Runs of the
# floor and of each binary given take turns, ROUNDS times, so that builds are
# compared in the same conditions.
#
#   bench/devport.sh [CHANGES] [ROUNDS] [SECONDS] [BINARY[=ARGS] ...]
#
# ARGS as in bench/window_cost.sh ("build/varmolt=--panel,on"). Default:
# build/varmolt with the panel as it is at the first start with a real card
# (hidden), and shown. Needs Xvfb.
set -eu
cd "$(dirname "$0")/.."
changes=${1:-1000}
rounds=${2:-3}
seconds=${3:-10}
shift 3 || shift $#
runs=("$@")
[ ${#runs[@]} -gt 0 ] || runs=("build/varmolt" "build/varmolt=--panel,on")
[ -d build ] || cmake --preset default >/dev/null
cmake --build build --target varmolt varmolt_startdir varmolt_devport_bench >/dev/null
driver=build/bench/varmolt_devport_bench

work=$(mktemp -d)
xvfb=
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"
export SDL_AUDIODRIVER=dummy

cpu() { awk '{print $1}' "/proc/$1/schedstat"; }

# The system calls of process $1 for each of its sleeps, by name.
syscalls() {
    command -v strace >/dev/null || return 0
    timeout -s INT 2 strace -c -f -q -p "$1" -o "$work/strace" 2>/dev/null || true
    awk '$4 ~ /^[0-9]+$/ && $NF != "total" { name[++k] = $NF; n[k] = $4; all += $4
                                              if ($NF ~ /sleep/) sleeps += $4 }
         END { if (!sleeps) exit
               printf "%.2f syscalls a pass (", all / sleeps
               for (i = 1; i <= k; ++i) printf "%s%s %.2f", (i > 1 ? ", " : ""), name[i], n[i] / sleeps
               printf "); " }' "$work/strace"
}

# Step 1: input 1 puts 128 out; step 2: input 2 puts 64 out; step 3: back to 1.
printf ' 3 \r\n 7            2             128           1             0 \r\n' > "$work/devport.PRG"
printf ' 7            2             64            2             0 \r\n 6            0             1             0             0 \r\n' >> "$work/devport.PRG"
printf 'key Enter\nkey u\nkey u\n' > "$work/run.script"

fresh() {
    rm -rf "$work/start" "$work/config"
    cp -r build/start "$work/start"
    # No attention tones: they sound before every wait.
    sed -i '4s/1/0/' "$work/start/WUXBMODU.INI"
    cp "$work/devport.PRG" "$work/start/"
    head -c 1024 /dev/zero > "$work/ports"
}

floor() {
    fresh
    $driver loop "$work/ports" &
    local pid=$!
    sleep 0.5
    local p0 p1
    p0=$(cpu $pid)
    sleep "$seconds"
    p1=$(cpu $pid)
    printf '  %-32s CPU %5.2f%%; ' "1 ms loop" "$(awk -v p=$((p1 - p0)) -v s="$seconds" 'BEGIN { print 100 * p / 1e9 / s }')"
    syscalls $pid
    $driver react "$work/ports" "$changes" || true
    kill $pid
    wait $pid 2>/dev/null || true
}

program() {
    local binary=$1
    shift
    fresh
    XDG_CONFIG_HOME="$work/config" "$binary" --dir "$work/start" --card "devport:$work/ports" \
        --load "$work/start/devport.PRG" --script "$work/run.script" "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep 3
    local p0 x0 p1 x1
    p0=$(cpu $pid) x0=$(cpu $xvfb)
    sleep "$seconds"
    p1=$(cpu $pid) x1=$(cpu $xvfb)
    printf '  %-32s CPU %5.2f%% + X %4.2f%%; ' "$binary $*" \
        "$(awk -v p=$((p1 - p0)) -v s="$seconds" 'BEGIN { print 100 * p / 1e9 / s }')" \
        "$(awk -v p=$((x1 - x0)) -v s="$seconds" 'BEGIN { print 100 * p / 1e9 / s }')"
    syscalls $pid
    $driver react "$work/ports" "$changes" || true
    kill $pid
    wait $pid 2>/dev/null || true
}

for round in $(seq "$rounds"); do
    echo "== round $round: input byte to output byte over $changes changes; CPU while the step waits"
    floor
    for run in "${runs[@]}"; do
        binary=${run%%=*}
        args=()
        [ "$run" != "$binary" ] && IFS=, read -r -a args <<< "${run#*=}"
        program "$binary" "${args[@]}"
    done
done
