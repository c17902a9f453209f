#!/usr/bin/env bash
# Builds everything and runs every test. With "all" (as CI runs it) also the
# tests under the address and undefined-behaviour sanitizers, the tests of
# the device threads under the thread sanitizer, and a short run of every
# fuzz target; warnings are errors in every build.
#
#   scripts/test.sh [all]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/packages.sh test
werror=()
if [ "${1:-}" = all ] || [ -n "${CI:-}" ]; then werror=(-DVARMOLT_WERROR=ON); fi
stage() { echo "== $1 ($(date -u +%H:%M:%S))"; }
# Most tests wait on a clock, a window or a line rather than compute: twice
# as many side by side as this machine has cores (the preset's 30 are for 15),
# where a simulated board or a browser counts as two (tests/board). The
# sanitizers' slower tests run one a core, at most 8.
cores=$(nproc)
jobs=$((2 * cores))
sanitized_jobs=$((cores < 8 ? cores : 8))
stage "default build and tests"
cmake --preset default "${werror[@]}"
cmake --build --preset default
# The program for the browser, which the web tests compare with the native one.
stage "web build"
scripts/web.sh
ctest --preset default -j "$jobs"
[ "${1:-}" = all ] || exit 0
stage "address and undefined-behaviour sanitizers"
cmake --preset asan "${werror[@]}"
cmake --build --preset asan
ctest --preset asan -j "$sanitized_jobs"
stage "thread sanitizer"
cmake --preset tsan "${werror[@]}"
cmake --build --preset tsan
ctest --preset tsan -j "$sanitized_jobs"
stage "fuzz smoke"
VARMOLT_WERROR=1 scripts/fuzz_smoke.sh "${VARMOLT_FUZZ_SECONDS:-20}"
stage "done"
