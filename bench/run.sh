#!/bin/sh
# What a waiting screen costs: CPU while polling with nothing happening
# (headless with the real clock, and in the window under a virtual X server),
# the cost of one poll, the delay from a card input change to the polling
# loop, and the window's peak resident memory. Needs cmake, ninja and
# xvfb-run (package xvfb).
#
#   bench/run.sh [SECONDS]     SECONDS of each idle measurement (default 10)
set -e
cd "$(dirname "$0")/.."
seconds=${1:-10}
[ -d build ] || cmake --preset default >/dev/null
cmake --build build --target varmolt_bench >/dev/null
bench=build/bench/varmolt_bench

echo "== headless, real clock"
$bench idle headless "$seconds"
$bench idle headless "$seconds" realcard
$bench pollcost headless

echo "== window (Xvfb 1024x768; the X server's own CPU is not counted)"
xvfb-run -a -s "-screen 0 1024x768x24" sh -c "
  $bench idle window $seconds &&
  $bench idle window $seconds realcard &&
  $bench pollcost window &&
  $bench latency 500"
