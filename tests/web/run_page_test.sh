#!/bin/bash
# Runs one of the page tests (node's test runner) when there is a web build
# and a chromium to run it in; else exit status 77 (skipped).
#
# usage: run_page_test.sh TEST.mjs
set -u
if [ ! -f "$VARMOLT_WEB_BUILD/index.html" ] || [ ! -f "$VARMOLT_WEB_BUILD/varmolt.wasm" ]; then
    echo "no web build at $VARMOLT_WEB_BUILD (scripts/web.sh makes it)"
    exit 77
fi
if [ ! -x "${VARMOLT_CHROMIUM:-/usr/bin/chromium}" ]; then
    echo "no chromium (scripts/packages.sh test installs it)"
    exit 77
fi
exec node --test --test-reporter=spec "$1"
