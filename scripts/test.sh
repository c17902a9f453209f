#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/packages.sh test
cmake --preset default
cmake --build --preset default
# The web build, which the web tests compare with the native program.
scripts/web.sh
ctest --preset default
