#!/usr/bin/env bash
# HACKING.md stays true: every file and folder it names in backquotes is
# there, every "`NAME` in `FILE`" (a table, function or type) stands in that
# file, and every layer the build declares is in its list.
#
# usage: hacking_names.sh SOURCE-DIR LAYERS-FILE
set -u
cd "$1" || exit 2
layers=$2
failed=0
fail() { echo "hacking: $*"; failed=1; }
text=$(tr '\n' ' ' < HACKING.md)

# Files and folders: a backquoted word with a slash and no blank (NAME
# stands for any name).
for name in $(grep -oE '`[A-Za-z0-9_./-]+/[A-Za-z0-9_./-]*`' <<< "$text" | tr -d '`' | sort -u); do
  [[ $name == *NAME* ]] && continue  # a pattern, as tests/scenarios/NAME.script
  [ -e "$name" ] || [ -e "src/$name" ] || fail "names $name, which is not there"
done

# "`NAME` in `FILE`": the last part of NAME (after ::) is written in FILE.
while read -r pair; do
  name=$(sed -E 's/^`([^`]+)` +in +`([^`]+)`$/\1/' <<< "$pair")
  file=$(sed -E 's/^`([^`]+)` +in +`([^`]+)`$/\2/' <<< "$pair")
  [ -f "$file" ] || { fail "names $name in $file, which is no file"; continue; }
  grep -qw -- "${name##*::}" "$file" || fail "names $name in $file, which does not hold it"
done < <(grep -oE '`[A-Za-z0-9_:.]+` +in +`[A-Za-z0-9_./-]+\.(cpp|h)`' <<< "$text")

# Every layer of src/.
for layer in $(grep -v '^\.\./' "$layers" | cut -d' ' -f1 | grep -vx '\.'); do
  grep -qF "\`$layer\`" HACKING.md || fail "does not list the layer $layer"
done
[ $failed = 0 ] && echo "hacking: every name it gives is there"
exit $failed
