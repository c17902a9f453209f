#!/bin/bash
# A run in a real window (under Xvfb) with the card's outputs on loses its
# display: the X server goes away, or the window is killed (xdotool
# windowkill, which closes the program's X connection). Xlib then ends the
# process from inside; the card is switched off first and the trace keeps
# every line.
#
# usage: lost_display.sh VARMOLT START-DIR
set -u
binary=$1
startdir=$2
here=$(dirname "$(realpath "$0")")
. "$here/common.sh"
. "$here/../x_server.sh"
failed=0

for how in server windowkill; do
    fresh_start "$startdir"
    start_x_server "$work" 800x600x24 || exit 1
    DISPLAY=$display "$binary" --dir "$work/start" --load "$here/OUT10.PRG" \
        --script "$here/outputs_on.script" --trace "$work/trace.txt" 2>"$work/err" &
    pid=$!
    if ! wait_for_line "$work/trace.txt" "out 768 10"; then
        echo "$how: the outputs never came on"; cat "$work/err"; kill -KILL $pid $xvfb; failed=1; continue
    fi
    if [ $how = server ]; then
        kill -KILL $xvfb
    else
        DISPLAY=$display xdotool search --class varmolt windowkill
    fi
    for _ in $(seq 200); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    kill -KILL $pid 2>/dev/null
    wait $pid
    status=$?
    kill -KILL $xvfb 2>/dev/null
    wait $xvfb 2>/dev/null
    if [ "$status" = 137 ]; then echo "$how: the run did not end"; failed=1; fi
    if ! switched_off_after_10 "$work/trace.txt"; then
        echo "$how: the card was not switched off after the write of 10 (status $status):"
        cat "$work/trace.txt" "$work/err"; failed=1
    fi
    grep -q "the card is switched off" "$work/err" || { echo "$how: no word of it on stderr:"; cat "$work/err"; failed=1; }
done
exit $failed
