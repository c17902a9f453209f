# Shared by the ways-out tests.
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

# A fresh copy of the start directory in $work/start.
fresh_start() {
    rm -rf "$work/start" "$work/trace.txt"
    cp -r "$1" "$work/start"
}

# Waits (up to 20 s) until the file has a line ending in the text.
wait_for_line() {
    for _ in $(seq 200); do
        grep -q " $2\$" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# The trace has, after the write of 10, digital 0 and then analog 0 as its
# last card writes.
switched_off_after_10() {
    local outs
    outs=$(grep -E '^[0-9]+\.[0-9]{3} out ' "$1" | cut -d' ' -f2- | sed -n '/^out 768 10$/,$p')
    [ "$outs" = "out 768 10
out 768 0
out 769 0" ]
}
