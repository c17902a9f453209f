#!/usr/bin/env bash
# Builds the program and runs it in a window on the virtual card, from the
# start directory ./start (made ready on the first run; a teacher's own files
# there are never overwritten). Arguments go to the program ("/C" for keys only).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/packages.sh
cmake --preset default >/dev/null
cmake --build --preset default --target varmolt varmolt_startdir
start="${VARMOLT_START:-$PWD/start}"
mkdir -p "$start"
cp -n build/start/* "$start"/
exec build/varmolt --dir "$start" "$@"
