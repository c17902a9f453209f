#!/bin/bash
# Two programs saving SAMEN.PRG into one folder, round after round: never
# both "new". Exactly one trace has the write, the file is that program's,
# and the other screen shows the save dialog's own notice that the name is
# on the disk. Each round has a folder of its own, and the rounds run side
# by side: every round is still a race of its own.
#
# usage: save_same_name.sh VARMOLT START-DIR [ROUNDS]
set -u
binary=$1
startdir=$2
rounds=${3:-8}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
# Two programs whose files differ: no step, or one.
printf ' 0 \r\n' >"$work/ONE.PRG"
cp "$here/../ways_out/OUT10.PRG" "$work/TWO.PRG"
for round in $(seq "$rounds"); do
    mkdir "$work/$round"
    cp -r "$startdir" "$work/$round/start"
    for who in ONE TWO; do
        sed "s|DUMP|$work/$round/$who.dump|" "$here/save_same_name.script" >"$work/$round/$who.script"
        "$binary" --headless --realtime --dir "$work/$round/start" --load "$work/$who.PRG" \
            --script "$work/$round/$who.script" --trace "$work/$round/$who.trace" 2>"$work/$round/$who.err" &
    done
done
wait
for round in $(seq "$rounds"); do
    in=$work/$round
    writers=()
    for who in ONE TWO; do
        grep -q ' file SAMEN.PRG$' "$in/$who.trace" && writers+=("$who")
    done
    if [ ${#writers[@]} != 1 ]; then
        echo "round $round: ${#writers[@]} programs wrote SAMEN.PRG (${writers[*]:-none})"; failed=1; continue
    fi
    winner=${writers[0]}
    loser=ONE; [ "$winner" = ONE ] && loser=TWO
    if ! cmp -s "$in/start/SAMEN.PRG" "$work/$winner.PRG"; then
        echo "round $round: SAMEN.PRG is not the program of the one that wrote it"; failed=1
    fi
    if ! grep -q 'DEZE NAAM KOMT AL OP DE DISK VOOR.' "$in/$loser.dump"; then
        echo "round $round: the other program does not say that the name is on the disk:"; cat "$in/$loser.dump"; failed=1
    fi
done
exit $failed
