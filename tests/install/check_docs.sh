#!/bin/bash
# The menu entry and the manual pages as their own tools check them, manual
# pages that name every option of their program's --help. (The unit test
# ScriptCommands checks the SCRIPTS section against the script reader's
# table.)
#
# usage: check_docs.sh VARMOLT VARMOLT-TIMELINE VARMOLT-GRADE SOURCE-DIR BUILD-DIR
set -u
varmolt=$1 timeline=$2 grader=$3 source=$4 build=$5
failed=0
fail() { echo "check_docs: $*"; failed=1; }

out=$(desktop-file-validate "$source/data/varmolt.desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"

# check_page PROGRAM: its manual page, and every option its --help lists
check_page() {
    local program=$1 page=$build/data/$(basename "$1").1
    out=$(mandoc -T lint -W warning "$page" 2>&1) || fail "mandoc -T lint: $out"
    [ -z "$out" ] || fail "mandoc -T lint: $out"
    out=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l: $out"
    [ -z "$out" ] || fail "man -l: $out"
    grep -q '@VERSION@' "$page" && fail "the manual page $page has no version"

    text=$(MANWIDTH=200 LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null)
    for option in $("$program" --help | grep -oE '^ +--[a-z-]+' | tr -d ' ' | sort -u); do
        grep -qe "$option" <<< "$text" || fail "the manual page $page does not describe $option"
    done
}
check_page "$varmolt"
check_page "$timeline"
check_page "$grader"

[ $failed = 0 ] && echo "check_docs: passed"
exit $failed
