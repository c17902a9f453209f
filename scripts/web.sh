#!/usr/bin/env bash
# Builds the program for the browser and node into build-web/: the page
# (index.html, varmolt.js, varmolt.wasm and the start files), the single file
# varmolt.html, and the launcher varmolt-node, which takes the native
# program's options. The fonts and start files come from the native build in
# build/, which this makes first. Needs only Debian's emscripten (3.1.6).
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten finds its node modules there.
export NODE_PATH=/usr/share/nodejs
[ -f build/CMakeCache.txt ] || cmake --preset default
cmake --build --preset default --target varmolt_fonts varmolt_startdir
cmake --preset web
cmake --build --preset web
