#!/bin/bash
# A stop signal (SIGTERM, SIGHUP) ends a run with an unsaved step program: the
# program is kept in the start folder under a name of its own, byte for byte
# what a save writes, beside a pupil's file of the first such name, which
# stays as it was. The next start there names the file once; the file loads
# back into the same program.
#
# usage: recovery.sh VARMOLT START-DIR
set -u
binary=$1
startdir=$2
here=$(dirname "$(realpath "$0")")
. "$here/common.sh"
failed=0
fail() { echo "$*"; failed=1; }

# What a save of the edited program writes: the same edits, then the disk
# column's write as SAVED.
fresh_start "$startdir"
{ cat "$here/edit_step.script"; printf 'type ds\ntype saved\nkey Enter\ntype s\nwait 0.5\n'; } >"$work/save.script"
"$binary" --headless --dir "$work/start" --script "$work/save.script" 2>"$work/err" || fail "the save run failed: $(cat "$work/err")"
cp "$work/start/SAVED.PRG" "$work/saved.prg" 2>/dev/null || fail "the save run wrote no SAVED.PRG"

for sig in TERM HUP; do
    fresh_start "$startdir"
    printf 'a pupil\r\n' >"$work/start/HERST001.PRG"
    { cat "$here/edit_step.script"; echo "wait 60"; } >"$work/stop.script"
    "$binary" --headless --realtime --dir "$work/start" --script "$work/stop.script" \
        --trace "$work/trace.txt" 2>"$work/err" &
    pid=$!
    # the editor is left: the card is switched off on the way
    for _ in $(seq 100); do
        offs=$(grep -c ' out 769 0$' "$work/trace.txt" 2>/dev/null)
        [ "${offs:-0}" -ge 2 ] && break
        sleep 0.1
    done
    sleep 1
    kill -$sig $pid
    wait $pid
    status=$?
    want=$((128 + $(kill -l $sig)))
    [ "$status" = "$want" ] || fail "SIG$sig: status $status, expected $want: $(cat "$work/err")"
    [ "$(cat "$work/start/HERST001.PRG")" = $'a pupil\r' ] || fail "SIG$sig: the pupil's HERST001.PRG was replaced"
    cmp -s "$work/start/HERST002.PRG" "$work/saved.prg" || fail "SIG$sig: HERST002.PRG is not what a save writes"
    grep -q "HERST002.PRG" "$work/err" || fail "SIG$sig: stderr does not name the file: $(cat "$work/err")"
done

# The next start names the file once; the file loads back into the same
# program, which a save writes again byte for byte.
printf 'wait 0.5\n' >"$work/next.script"
"$binary" --headless --dir "$work/start" --script "$work/next.script" 2>"$work/err1"
grep -q "HERST002.PRG" "$work/err1" || fail "the next start did not name the kept file: $(cat "$work/err1")"
"$binary" --headless --dir "$work/start" --script "$work/next.script" 2>"$work/err2"
grep -q "HERST" "$work/err2" && fail "the start after it named the file again: $(cat "$work/err2")"
printf 'key Enter\ntype ds\ntype again\nkey Enter\ntype s\nwait 0.5\n' >"$work/again.script"
"$binary" --headless --dir "$work/start" --load "$work/start/HERST002.PRG" --script "$work/again.script" 2>"$work/err"
cmp -s "$work/start/AGAIN.PRG" "$work/saved.prg" || fail "HERST002.PRG did not load back into the same program"
exit $failed
