#!/usr/bin/env bash
# A short run of every fuzz target in fuzz/ on its seeds (fuzz/corpus/NAME
# for fuzz_NAME): builds them with clang's libFuzzer in build-fuzz and runs
# each for SECONDS (default 20). New inputs and crashes go to a temporary
# folder; a crash is kept in build-fuzz/crashes and fails the smoke.
#
#   scripts/fuzz_smoke.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARMOLT_FUZZ=ON \
  ${VARMOLT_WERROR:+-DVARMOLT_WERROR=ON} >/dev/null
cmake --build build-fuzz --target fuzz_targets
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p build-fuzz/crashes
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
failed=0 ran=0
for source in fuzz/fuzz_*.cpp; do
  target=$(basename "$source" .cpp)
  seeds=fuzz/corpus/${target#fuzz_}
  mkdir -p "$work/$target"
  [ -d "$seeds" ] || seeds=""
  if build-fuzz/fuzz/"$target" -max_total_time="$seconds" -print_final_stats=0 \
       -artifact_prefix=build-fuzz/crashes/"$target"- "$work/$target" $seeds >"$work/$target.log" 2>&1; then
    echo "fuzz_smoke: $target: $(grep -oE '#[0-9]+' "$work/$target.log" | tail -1 | tr -d '#') runs, no fault"
  else
    echo "fuzz_smoke: $target found a fault:"; tail -30 "$work/$target.log"; failed=1
  fi
  ran=$((ran + 1))
done
echo "fuzz_smoke: $ran targets, $([ $failed = 0 ] && echo none || echo some) failed"
exit $failed
