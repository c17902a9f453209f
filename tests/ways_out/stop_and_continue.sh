#!/bin/bash
# Ctrl+Z (SIGTSTP) with the card's outputs on: the outputs go off before the
# process stops, and when it is continued (SIGCONT) the outputs the program
# last wrote come back; the trace has both, and the run goes on to end as
# usual.
#
# usage: stop_and_continue.sh VARMOLT START-DIR
set -u
binary=$1
startdir=$2
here=$(dirname "$(realpath "$0")")
. "$here/common.sh"
failed=0
# Job control: the run gets a process group of its own whose parent is this
# shell, as in a terminal, so that the stop is not dropped as it is for an
# orphaned group.
set -m

state() { sed 's/^[^)]*) \(.\).*/\1/' /proc/$pid/stat 2>/dev/null; }

fresh_start "$startdir"
"$binary" --headless --realtime --dir "$work/start" --load "$here/OUT10.PRG" \
    --script "$here/outputs_on.script" --trace "$work/trace.txt" 2>"$work/err" &
pid=$!
if ! wait_for_line "$work/trace.txt" "out 768 10"; then
    echo "the outputs never came on"; kill -KILL $pid; exit 1
fi
kill -TSTP $pid
for _ in $(seq 100); do [ "$(state)" = T ] && break; sleep 0.1; done
[ "$(state)" = T ] || { echo "SIGTSTP did not stop the run (state $(state))"; failed=1; }
stopped=$(grep -E ' (out [0-9]+ [0-9]+|stopped|continued)$' "$work/trace.txt" | cut -d' ' -f2-)
if [ "$stopped" != "out 768 10
stopped
out 768 0
out 769 0" ]; then echo "before the stop the outputs were not switched off:"; cat "$work/trace.txt"; failed=1; fi

kill -CONT $pid
wait_for_line "$work/trace.txt" "out 769 0" && sleep 0.5
back=$(grep -E ' (out [0-9]+ [0-9]+|stopped|continued)$' "$work/trace.txt" | cut -d' ' -f2- | sed -n '/^continued$/,$p')
if [ "$back" != "continued
out 768 10
out 769 0" ]; then echo "after SIGCONT the outputs did not come back:"; cat "$work/trace.txt"; failed=1; fi

kill -TERM $pid
wait $pid
status=$?
[ "$status" = 143 ] || { echo "SIGTERM then gave status $status"; cat "$work/err"; failed=1; }
last=$(grep -E ' out [0-9]+ [0-9]+$' "$work/trace.txt" | cut -d' ' -f2- | tail -n 4)
[ "$last" = "out 768 10
out 769 0
out 768 0
out 769 0" ] || { echo "the way out did not switch off:"; cat "$work/trace.txt"; failed=1; }
exit $failed
