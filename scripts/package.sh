#!/usr/bin/env bash
# Builds the Debian package (build/package/varmolt_VERSION_ARCH.deb), which
# installs with `sudo apt install ./build/package/varmolt_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/packages.sh web
cmake --preset default >/dev/null
cmake --build --preset default
# The page's files go into the package too (/usr/share/varmolt/web).
scripts/web.sh >/dev/null
rm -rf build/package
(cd build && cpack -G DEB -B "$PWD/package" >/dev/null)
ls build/package/varmolt_*.deb
