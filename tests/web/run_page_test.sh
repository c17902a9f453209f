#!/bin/bash
# Runs the page test of TEST.mjs whose name starts with NAME-START (node's
# test runner) when there is a web build and a chromium to run it in; else
# exit status 77 (skipped). The test tools are fetched first, once, into
# TOOLS (the page tests that start together take turns at it).
#
# usage: run_page_test.sh TOOLS TEST.mjs NAME-START
set -u
tools=$1 file=$2 start=$3
if [ ! -f "$VARMOLT_WEB_BUILD/index.html" ] || [ ! -f "$VARMOLT_WEB_BUILD/varmolt.wasm" ]; then
    echo "no web build at $VARMOLT_WEB_BUILD (scripts/web.sh makes it)"
    exit 77
fi
if [ ! -x "${VARMOLT_CHROMIUM:-/usr/bin/chromium}" ]; then
    echo "no chromium (scripts/packages.sh test installs it)"
    exit 77
fi
mkdir -p "$tools"
flock "$tools" bash "$(dirname "$0")/fetch_tools.sh" "$tools" || exit 1
out=$(mktemp) || exit 1
trap 'rm -f "$out"' EXIT
VARMOLT_WEB_TOOLS=$tools/node_modules node --test --test-reporter=spec --test-name-pattern="^$start" "$file" | tee "$out"
status=${PIPESTATUS[0]}
[ "$status" = 0 ] || exit "$status"
# A name that no longer starts a test, or starts two, must not pass unseen.
grep -qx 'ℹ pass 1' "$out" || { echo "run_page_test: not exactly one test starts with \"$start\""; exit 1; }
