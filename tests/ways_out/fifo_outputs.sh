#!/bin/bash
# A script's screenshot or dump into a FIFO, with the card's outputs on: a
# FIFO that nothing reads is refused at once (status 2); one whose reader
# stopped reading ends the run after the script's bound (status 2), or at a
# stop signal with that signal's own status. Each way the card is switched
# off. CASE is one of these three ways (each a test of its own, so that they
# run side by side).
#
# usage: fifo_outputs.sh VARMOLT START-DIR nothing_reads|past_bound|stop_signal
set -u
binary=$1
startdir=$2
case=$3
here=$(dirname "$(realpath "$0")")
. "$here/common.sh"
failed=0

# The run on the card with the outputs on, then ITEM (and, to fill a FIFO's
# buffer, the same item COUNT times) into the FIFO, then a long wait.
start_run() {
    local item=$1 count=$2
    shift 2
    fresh_start "$startdir"
    rm -f "$work/fifo"
    mkfifo "$work/fifo"
    { printf 'key Enter\ntype u\ntype u\nwait 0.5\n'
      for _ in $(seq "$count"); do echo "$item $work/fifo"; done
      echo 'wait 600'; } >"$work/fifo.script"
    "$binary" --headless --realtime --dir "$work/start" --load "$here/OUT10.PRG" --script "$work/fifo.script" \
        --trace "$work/trace.txt" "$@" 2>"$work/err" &
    pid=$!
}

# Waits up to 20 s for the run to end: its status in $status, or "hangs".
ended() {
    for _ in $(seq 200); do
        if ! kill -0 $pid 2>/dev/null; then wait $pid; status=$?; return; fi
        sleep 0.1
    done
    kill -KILL $pid; wait $pid 2>/dev/null
    status=hangs
}

check() {
    local what=$1 status=$2 want=$3 said=$4
    if [ "$status" != "$want" ]; then echo "$what: status $status, expected $want"; cat "$work/err"; failed=1; fi
    if ! switched_off_after_10 "$work/trace.txt"; then echo "$what: the card was not switched off:"; cat "$work/trace.txt"; failed=1; fi
    if [ -n "$said" ] && ! grep -q "$said" "$work/err"; then echo "$what: stderr does not say \"$said\":"; cat "$work/err"; failed=1; fi
}

for item in screenshot dump; do
    case $case in
    nothing_reads)
        start_run $item 1
        ended
        check "$item into a FIFO nothing reads" "$status" 2 "a FIFO that nothing reads"
        ;;
    past_bound)
        # A reader that holds the FIFO open and reads nothing: the buffer fills.
        start_run $item 60 --script-timeout 2
        exec 3<>"$work/fifo"
        ended
        check "$item into a FIFO whose reader stopped, past the bound" "$status" 2 "its reader stopped reading"
        # The items after the one that waits are not taken meanwhile: the
        # message names one before the last (the script's line 64).
        line=$(sed -n 's/.* line \([0-9]*\): .*its reader stopped reading$/\1/p' "$work/err")
        if [ -z "$line" ] || [ "$line" -ge 64 ]; then
            echo "$item: the items after the one that waited were taken while it waited:"; cat "$work/err"; failed=1
        fi
        exec 3<&-
        ;;
    stop_signal)
        start_run $item 60
        exec 3<>"$work/fifo"
        if wait_for_line "$work/trace.txt" "out 768 10"; then
            sleep 1
            kill -TERM $pid
            ended
            check "$item into a FIFO whose reader stopped, then SIGTERM" "$status" 143 ""
        else
            echo "$item: the outputs never came on"; kill -KILL $pid; failed=1
        fi
        exec 3<&-
        ;;
    *) echo "no such case: $case"; exit 2 ;;
    esac
done
exit $failed
