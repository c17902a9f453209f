#!/bin/bash
# A trace that could not be written (a full disk) is a failure: the run says
# so and ends with status 1, unless it already ends with another failure.
#
# usage: lost_trace.sh VARMOLT START-DIR
set -u
binary=$1
startdir=$2
here=$(dirname "$(realpath "$0")")
. "$here/common.sh"
failed=0

# the status the run must end with | its script
while IFS='|' read -r want script; do
    fresh_start "$startdir"
    printf '%b' "$script" >"$work/run.script"
    "$binary" --headless --dir "$work/start" --script "$work/run.script" --trace /dev/full \
        >"$work/out" 2>"$work/err" </dev/null
    status=$?
    if [ "$status" != "$want" ]; then echo "script \"$script\": status $status, expected $want"; failed=1; fi
    grep -q "^varmolt: the trace file /dev/full could not be written" "$work/err" ||
        { echo "script \"$script\": no line about the trace:"; cat "$work/err"; failed=1; }
done <<'CASES'
1|key Enter\nquit\n
3|expect 1 1 "not on the screen"\n
CASES
exit $failed
