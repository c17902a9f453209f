#!/bin/bash
# A message that quotes the command line (or a file it names) shows control
# characters as \xHH: a name must not send escape sequences to the terminal.
#
# usage: escaped_messages.sh VARMOLT VARMOLT-TIMELINE START-DIR
set -u
binary=$1
timeline=$2
startdir=$3
here=$(dirname "$(realpath "$0")")
. "$here/common.sh"
failed=0
esc=$'\e[2J'
fresh_start "$startdir"
script="$work/bad$esc.script"
echo 'expect 1 1 "not on the screen"' >"$script"

# check STATUS COMMAND...: the run ends with STATUS, and stderr shows the
# escape written out and holds no control character but the line ends.
check() {
    local want=$1
    shift
    "$@" >"$work/out" 2>"$work/err" </dev/null
    local status=$?
    local what="${*//$'\e'/<ESC>}"
    if [ "$status" != "$want" ]; then echo "$what: status $status, expected $want"; failed=1; fi
    if LC_ALL=C grep -q $'[\x01-\x09\x0B-\x1F\x7F]' "$work/err"; then
        echo "$what: stderr holds a control character:"; cat -v "$work/err"; failed=1
    fi
    grep -qF '\x1B[2J' "$work/err" || { echo "$what: stderr does not show the escape:"; cat -v "$work/err"; failed=1; }
}

check 2 "$binary" "--bogus$esc"
check 2 "$binary" --card "virtual$esc"
check 2 "$binary" --headless --dir "$work/start" --script-timeout "1$esc"
check 2 "$binary" --dir "$work/nothing$esc"
check 3 "$binary" --headless --dir "$work/start" --script "$script"
check 2 "$timeline" "--bogus$esc"
check 2 "$timeline" "$work/a.trace" -o "$work/out$esc.txt"
exit $failed
