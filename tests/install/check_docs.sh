#!/bin/bash
# The menu entry and the manual page as their own tools check them, and a
# manual page that names every option of --help.
#
# usage: check_docs.sh VARMOLT SOURCE-DIR BUILD-DIR
set -u
varmolt=$1 source=$2 build=$3
failed=0
fail() { echo "check_docs: $*"; failed=1; }

out=$(desktop-file-validate "$source/data/varmolt.desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"

page=$build/data/varmolt.1
out=$(mandoc -T lint -W warning "$page" 2>&1) || fail "mandoc -T lint: $out"
[ -z "$out" ] || fail "mandoc -T lint: $out"
out=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l: $out"
[ -z "$out" ] || fail "man -l: $out"
grep -q '@VERSION@' "$page" && fail "the manual page has no version"

text=$(MANWIDTH=200 LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null)
for option in $("$varmolt" --help | grep -oE '^ +--[a-z-]+' | tr -d ' ' | sort -u); do
    grep -qe "$option" <<< "$text" || fail "the manual page does not describe $option"
done
[ $failed = 0 ] && echo "check_docs: passed"
exit $failed
