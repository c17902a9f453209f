#!/bin/bash
# Plays one scenario (tests/scenarios/NAME.script, as run_scenario.sh does)
# on the native program and on the web build under node, in the same folder
# one after the other, and compares the two runs: the exit status, the whole
# trace, every file the run left (PNG files by their pixels).
#
# usage: compare_scenario.sh VARMOLT VARMOLT-NODE START-DIR SCENARIO.script SAME-PIXELS
# Exit status 77 (skipped) when the web build is not there.
set -u

native=$1
web=$2
startdir=$3
script=$(realpath "$4")
samePixels=$5
scenarios=$(dirname "$script")
name=$(basename "$script" .script)

if [ ! -x "$web" ]; then
    echo "$name: no web build at $web (scripts/web.sh makes it)"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/varmolt-web-$name.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

args=()
first=$(head -n 1 "$script")
if [[ $first == "# args:"* ]]; then eval "args=(${first#"# args:"})"; fi

# One run in $work/start, moved to $work/KIND afterwards, so that both runs
# see the same paths.
play() {
    local kind=$1 binary=$2
    cp -r "$startdir" "$work/start" || exit 1
    if [ -d "$scenarios/$name.files" ]; then cp -r "$scenarios/$name.files/." "$work/start/" || exit 1; fi
    (cd "$work/start" && "$binary" --headless --dir "$work/start" --script "$script" --trace "$work/trace.txt" \
        "${args[@]}" > "$work/stdout.txt" 2> "$work/stderr.txt"; echo $? > "$work/status.txt")
    mkdir "$work/$kind"
    mv "$work/start" "$work/trace.txt" "$work/stdout.txt" "$work/stderr.txt" "$work/status.txt" "$work/$kind/"
}
play native "$native"
play web "$web"

failed=0
n=$(cat "$work/native/status.txt")
w=$(cat "$work/web/status.txt")
if [ "$n" != "$w" ]; then
    echo "$name: exit status $w on the web build, $n natively"
    sed 's/^/  web stderr: /' "$work/web/stderr.txt"
    failed=1
fi
if ! diff -u "$work/native/trace.txt" "$work/web/trace.txt"; then
    echo "$name: the traces differ"
    failed=1
fi
if ! diff -u "$work/native/stderr.txt" "$work/web/stderr.txt"; then
    echo "$name: what the runs said on stderr differs"
    failed=1
fi
# Every file, its mode too, in both trees.
list() { (cd "$1" && find . -print0 | sort -z | xargs -0 stat -c '%n %F %a') }
if ! diff -u <(list "$work/native/start") <(list "$work/web/start"); then
    echo "$name: the runs left other files, or other modes"
    failed=1
fi
while IFS= read -r -d '' file; do
    other="$work/web/start/${file#"$work/native/start/"}"
    [ -f "$other" ] || continue
    if [[ $file == *.png || $file == *.PNG ]]; then
        if ! "$samePixels" "$file" "$other"; then
            echo "$name: the screenshot ${file#"$work/native/start/"} differs"
            failed=1
        fi
    elif ! cmp -s "$file" "$other"; then
        echo "$name: the file ${file#"$work/native/start/"} differs"
        failed=1
    fi
done < <(find "$work/native/start" -type f -print0)
[ $failed = 0 ] && echo "$name: the same on both builds (status $n, $(wc -l < "$work/native/trace.txt") trace lines)"
exit $failed
