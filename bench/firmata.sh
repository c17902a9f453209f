#!/bin/sh
# The Firmata card on the stock StandardFirmata firmware, on a simulated Uno:
# the delay from an input pin change to the output pin change of a waiting
# DIGIT step (beside the line's and the firmware's own time, measured through
# the card device with a host that does nothing but poll), and the program's
# CPU while the step waits on the board; headless and in a window under Xvfb.
# Needs what scripts/packages.sh test installs (simavr, npm for the firmware).
#
#   bench/firmata.sh [SAMPLES [SECONDS]]    defaults 200 changes, 10 s of CPU
set -e
cd "$(dirname "$0")/.."
samples=${1:-200}
seconds=${2:-10}
[ -d build ] || cmake --preset default >/dev/null
cmake --build build >/dev/null
cmake --build build --target varmolt_firmata_bench >/dev/null
bash tests/board/fetch_firmware.sh build/firmware
bench=build/bench/varmolt_firmata_bench

echo "== headless, real clock"
$bench latency "$samples" 2>/dev/null | grep -v '^uart_pty\|^note:'
$bench cpu "$seconds" 2>/dev/null | grep -v '^uart_pty\|^note:'
echo "== window (Xvfb 1024x768; the X server's own CPU is not counted)"
xvfb-run -a -s "-screen 0 1024x768x24" sh -c "
  $bench latency $samples window && $bench cpu $seconds window" 2>/dev/null | grep -v '^uart_pty\|^note:'
