#!/usr/bin/env bash
# Every line the program writes on stderr goes through sayOnStderr, which
# names the program and makes text from files and devices visible. Only the
# places below write to stderr themselves, each for its reason.
#
# usage: stderr_lines.sh SOURCE-DIR
set -u
cd "$1/src" || exit 2
allowed=(
  platform/text/visible_text.cpp  # sayOnStderr itself
  platform/host/last_resort.cpp   # a signal handler: write(2) of a text made ready beforehand
  platform/sdl/speaker.cpp        # keeps the sound library's own complaints off stderr
  main.cpp                        # the usage text, and running out of memory where nothing may allocate
  platform/timeline/main.cpp      # varmolt-timeline's own messages
  platform/grade/main.cpp         # varmolt-grade's own messages and progress
)
found=$(grep -rnE '\bstderr\b|std::cerr|STDERR_FILENO|std::clog' --include='*.cpp' --include='*.h' . |
  sed 's|^\./||' | grep -vE '^[^:]+:[0-9]+:\s*//' |
  awk -F: '{ code = $0; sub(/^[^:]+:[0-9]+:/, "", code); sub(/\/\/.*/, "", code);
             if (code ~ /stderr|std::cerr|STDERR_FILENO|std::clog/) print }')
for file in "${allowed[@]}"; do found=$(grep -v "^$file:" <<< "$found"); done
if [ -n "$found" ]; then
  echo "stderr_lines: these lines write to stderr without sayOnStderr:"
  echo "$found" | sed 's/^/  /'
  exit 1
fi
echo "stderr_lines: every message goes through sayOnStderr"
