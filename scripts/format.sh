#!/usr/bin/env bash
# Lays out the C++ sources as .clang-format says. With --check it changes
# nothing: it names every file whose layout differs and fails.
#
#   scripts/format.sh [--check] [FILE...]     (default: every C++ file git knows)
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
if [ "${1:-}" = --check ]; then check=true; shift; fi
command -v clang-format >/dev/null || { echo "format.sh: clang-format is missing (scripts/packages.sh installs it)" >&2; exit 2; }
if [ $# -gt 0 ]; then files=("$@")
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' ':!:tests/layers/fixture')
else
  mapfile -t files < <(find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' \) -not -path 'tests/layers/fixture/*' | sort)
fi
if ! $check; then
  printf '%s\0' "${files[@]}" | xargs -0 -r -P "$(nproc)" clang-format -i
  exit 0
fi
unformatted=$(printf '%s\0' "${files[@]}" |
  xargs -0 -r -P "$(nproc)" -I{} sh -c 'clang-format --dry-run -Werror "$1" >/dev/null 2>&1 || echo "$1"' _ {} | sort)
if [ -n "$unformatted" ]; then
  echo "format.sh: these files are not laid out as .clang-format says (scripts/format.sh FILE lays them out):"
  echo "$unformatted" | sed 's/^/  /'
  exit 1
fi
echo "format.sh: ${#files[@]} files laid out as .clang-format says"
