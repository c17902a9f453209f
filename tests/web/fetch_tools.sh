#!/bin/bash
# Installs the page tests' puppeteer-core from the npm registry into FOLDER
# once (it drives Debian's chromium; it downloads no browser of its own).
#
# usage: fetch_tools.sh FOLDER
set -euo pipefail
folder=$1
version=24.43.1
if [ -f "$folder/node_modules/puppeteer-core/package.json" ] &&
   grep -q "\"version\": \"$version\"" "$folder/node_modules/puppeteer-core/package.json"; then exit 0; fi
mkdir -p "$folder"
cd "$folder"
PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-save --no-audit --no-fund --silent "puppeteer-core@$version"
