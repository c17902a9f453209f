#!/bin/bash
# Runs one scenario, tests/scenarios/NAME.script, against the real program:
#
#   varmolt --headless --dir <copy of the start directory> --script NAME.script
#           --trace <file> [the arguments of a first line "# args: ..."]
#
# in a fresh copy of the start directory, with the files of NAME.files/ added
# when that folder exists; the run's current directory is that copy, so host
# paths in the arguments and the files the script writes are relative to it. It passes when the
# exit status is 0, or the one a line "# status: N" names, and
#   - when NAME.trace exists, the trace's events of the kinds mode, out, tone,
#     beep, lpt, file, arm and armunread, without their clock times, equal it
#     (a scenario about timing has "expect out ... at/between" lines);
#   - for every file in NAME.dumps/, the file of that name the run wrote (a
#     dump) equals it.
# With VARMOLT_REGENERATE=1 the run rewrites NAME.trace and the files of
# NAME.dumps/ (plus every dump the script names) instead; read them before
# committing them.
#
# usage: run_scenario.sh VARMOLT START-DIR SCENARIO.script TRACE-EVENTS
set -u

binary=$1
startdir=$2
script=$(realpath "$3")
scenarios=$(dirname "$script")
name=$(basename "$script" .script)
traceEvents=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/varmolt-$name.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cp -r "$startdir" "$work/start" || exit 1
if [ -d "$scenarios/$name.files" ]; then cp -r "$scenarios/$name.files/." "$work/start/" || exit 1; fi

args=()
first=$(head -n 1 "$script")
if [[ $first == "# args:"* ]]; then eval "args=(${first#"# args:"})"; fi
expected=0
statusline=$(grep -m 1 '^# status:' "$script")
if [ -n "$statusline" ]; then expected=$(echo "${statusline#"# status:"}" | tr -d ' '); fi

cd "$work/start" || exit 1
"$binary" --headless --dir "$work/start" --script "$script" --trace "$work/trace.txt" "${args[@]}"
status=$?
failed=0
if [ "$status" != "$expected" ]; then
    echo "$name: exit status $status, expected $expected"
    failed=1
fi

events=$work/events.txt
if ! "$traceEvents" mode out tone beep lpt file arm armunread < "$work/trace.txt" > "$events"; then
    echo "$name: the trace holds lines that are not trace lines"
    failed=1
fi
if [ "${VARMOLT_REGENERATE:-0}" = 1 ]; then
    cp "$events" "$scenarios/$name.trace"
    echo "$name: wrote $name.trace"
    for dump in $(sed -n 's/^dump  *//p' "$script"); do
        mkdir -p "$scenarios/$name.dumps"
        if [ -f "$dump" ]; then cp "$dump" "$scenarios/$name.dumps/$(basename "$dump")"; echo "$name: wrote $name.dumps/$(basename "$dump")"; fi
    done
    exit $failed
fi

if [ -f "$scenarios/$name.trace" ] && ! diff -u "$scenarios/$name.trace" "$events"; then
    echo "$name: the trace differs from $name.trace"
    failed=1
fi
if [ -d "$scenarios/$name.dumps" ]; then
    for want in "$scenarios/$name.dumps"/*; do
        got=$(basename "$want")
        if [ ! -f "$got" ]; then
            echo "$name: the run wrote no $got"
            failed=1
        elif ! diff -u "$want" "$got"; then
            echo "$name: $got differs from $name.dumps/$got"
            failed=1
        fi
    done
fi
exit $failed
