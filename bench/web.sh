#!/bin/sh
# The web build's figures: the page's files and their gzipped size, then the
# page in headless chromium (bench/web_bench.mjs) and its Firmata card on the
# fake board (bench/web_firmata_bench.mjs). Builds the web build
# (scripts/web.sh) and fetches puppeteer-core as the tests do.
#
#   bench/web.sh [SECONDS]     SECONDS of the idle measurement (default 10)
set -e
cd "$(dirname "$0")/.."
scripts/web.sh >/dev/null
bash tests/web/fetch_tools.sh build/web-tools
echo "== sizes (raw, gzip -9)"
total=0
cd build-web
for f in varmolt.wasm varmolt.js index.html page.js page.css sw.js start/*; do
    raw=$(stat -c %s "$f")
    gz=$(gzip -9 -c "$f" | wc -c)
    total=$((total + gz))
    printf '%-22s %8d %8d\n' "$f" "$raw" "$gz"
done
printf '%-22s %8s %8d\n' "transferred (gzip)" "" "$total"
printf '%-22s %8d %8d\n' "varmolt.html" "$(stat -c %s varmolt.html)" "$(gzip -9 -c varmolt.html | wc -c)"
cd ..
echo "== the page in chromium"
VARMOLT_WEB_TOOLS=$PWD/build/web-tools/node_modules node bench/web_bench.mjs build-web "${1:-10}"
echo "== the Firmata card in the page, on the fake StandardFirmata"
VARMOLT_WEB_TOOLS=$PWD/build/web-tools/node_modules node bench/web_firmata_bench.mjs build-web 200
