#!/bin/sh
# What waiting costs and how quickly the program answers, on this machine:
# CPU while polling with nothing happening (headless with the real clock, and
# in the window under a virtual X server), the cost of one poll, the delay
# from a card input change to the polling loop and, through the real runner,
# to the output write of a waiting DIGIT step; the runner's CPU while a step
# waits and while a TIJD countdown runs; the time from start to the title box
# and the CPU of the waiting main menu; the window's peak resident memory;
# the real card's reaction through a port file in the real program.
# Needs cmake, ninja and xvfb-run (package xvfb).
#
#   bench/run.sh [SECONDS]     SECONDS of each idle measurement (default 10)
set -e
cd "$(dirname "$0")/.."
seconds=${1:-10}
[ -d build ] || cmake --preset default >/dev/null
cmake --build build --target varmolt_bench varmolt_program_bench varmolt_pictures >/dev/null
cmake --build build >/dev/null
bench=build/bench/varmolt_bench
program=build/bench/varmolt_program_bench
export VARMOLT_START=build/start

echo "== headless, real clock"
$bench idle headless "$seconds"
$bench idle headless "$seconds" realcard
$bench pollcost headless
$program runlatency headless 500
$program runcpu headless digit "$seconds"
$program runcpu headless tijd "$seconds"

echo "== headless, virtual clock"
$program startup 20

echo "== window (Xvfb 1024x768; the X server's own CPU is not counted)"
xvfb-run -a -s "-screen 0 1024x768x24" sh -c "
  $bench idle window $seconds &&
  $bench idle window $seconds realcard &&
  $bench pollcost window &&
  $bench latency 500 &&
  $program runlatency window 500 &&
  $program runcpu window digit $seconds &&
  $program runcpu window tijd $seconds &&
  $program menucpu $seconds" 2>&1 | grep -v '^ALSA lib'

echo "== the program in a window, with and without the card panel (bench/window_cost.sh)"
bench/window_cost.sh "$seconds"

echo "== the real card through a port file, in a window (bench/devport.sh)"
bench/devport.sh 1000 1 "$seconds"
