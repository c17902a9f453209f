#!/bin/bash
# Every stop signal ends a run whose card outputs are on with the card
# switched off (digital 0, then analog 0) and the status 128 + the signal,
# and the trace keeps every line; a run killed outright (SIGKILL, where
# nothing can switch off) still has every line written before.
# A run started with the hang-up ignored (nohup) keeps it ignored.
#
# usage: signals.sh VARMOLT START-DIR
set -u
binary=$1
startdir=$2
here=$(dirname "$(realpath "$0")")
. "$here/common.sh"
failed=0

for sig in INT TERM HUP QUIT PIPE KILL; do
    fresh_start "$startdir"
    "$binary" --headless --realtime --dir "$work/start" --load "$here/OUT10.PRG" \
        --script "$here/outputs_on.script" --trace "$work/trace.txt" 2>"$work/err" &
    pid=$!
    if ! wait_for_line "$work/trace.txt" "out 768 10"; then
        echo "SIG$sig: the outputs never came on"; kill -KILL $pid; failed=1; continue
    fi
    kill -$sig $pid
    wait $pid
    status=$?
    want=$((128 + $(kill -l $sig)))
    if [ "$status" != "$want" ]; then echo "SIG$sig: status $status, expected $want"; cat "$work/err"; failed=1; fi
    if [ $sig = KILL ]; then
        grep -q " out 768 10$" "$work/trace.txt" || { echo "SIGKILL: the trace lost the write of 10"; failed=1; }
    elif ! switched_off_after_10 "$work/trace.txt"; then
        echo "SIG$sig: the card was not switched off after the write of 10:"; cat "$work/trace.txt"; failed=1
    fi
done

# Started with the hang-up ignored (nohup), the run goes on after one, and an
# interrupt still ends it.
fresh_start "$startdir"
nohup "$binary" --headless --realtime --dir "$work/start" --load "$here/OUT10.PRG" \
    --script "$here/outputs_on.script" --trace "$work/trace.txt" >"$work/out" 2>"$work/err" </dev/null &
pid=$!
if wait_for_line "$work/trace.txt" "out 768 10"; then
    kill -HUP $pid
    sleep 0.5
    if kill -0 $pid 2>/dev/null; then
        kill -INT $pid
        wait $pid
        status=$?
        [ "$status" = 130 ] || { echo "nohup: SIGINT gave status $status, expected 130"; cat "$work/err"; failed=1; }
        switched_off_after_10 "$work/trace.txt" || { echo "nohup: the card was not switched off"; failed=1; }
    else
        wait $pid
        echo "nohup: a hang-up ended the run (status $?)"; failed=1
    fi
else
    echo "nohup: the outputs never came on"; kill -KILL $pid; failed=1
fi
exit $failed
