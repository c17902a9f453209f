#!/bin/bash
# Installs the build into a temporary prefix and runs the installed program as
# a new user would: from an empty folder, with a home of its own. The program
# must make the user's start folder from the installed files, say so once,
# and reach the main menu; moved to another prefix it must still find them.
#
# usage: install_prefix.sh BUILD-DIR
set -u
build=$1
here=$(dirname "$(realpath "$0")")
tmp=$(mktemp -d "${TMPDIR:-/tmp}/varmolt-install.XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install_prefix: $*"; exit 1; }

cmake --install "$build" --prefix "$tmp/usr" > "$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install failed"; }
for f in etc/varmolt/varmolt.conf bin/varmolt bin/varmolt-timeline bin/varmolt-grade share/bash-completion/completions/varmolt-grade share/man/man1/varmolt-timeline.1.gz share/varmolt/WUXBMODU.INI share/varmolt/PIJL.GRP share/applications/varmolt.desktop \
         share/icons/hicolor/scalable/apps/varmolt.svg share/icons/hicolor/48x48/apps/varmolt.png \
         share/man/man1/varmolt.1.gz share/bash-completion/completions/varmolt share/doc/varmolt/copyright; do
    [ -f "$tmp/usr/$f" ] || fail "$f was not installed"
done
pictures=$(find "$tmp/usr/share/varmolt" -maxdepth 1 -iname '*.GRP' | wc -l)
[ "$pictures" = 17 ] || fail "$pictures pictures installed, not 17"

# run PREFIX HOME: the installed program, headless, from an empty folder
run() {
    mkdir -p "$tmp/empty" "$2"
    (cd "$tmp/empty" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$2" \
        "$1/bin/varmolt" --headless --script "$here/main_menu.script" 2> "$tmp/stderr")
}

run "$tmp/usr" "$tmp/home"
status=$?
[ $status = 0 ] || { cat "$tmp/stderr"; fail "the installed program ended with status $status"; }
user="$tmp/home/.local/share/varmolt"
cmp -s "$user/WUXBMODU.INI" "$tmp/usr/share/varmolt/WUXBMODU.INI" || fail "no settings file in $user"
# The pictures are read where they are installed, so that an upgrade reaches every user.
[ "$(find "$user" -iname '*.GRP' | wc -l)" = 0 ] || fail "the pictures were copied into $user"
grep -q "$user" "$tmp/stderr" || { cat "$tmp/stderr"; fail "the first run did not say where the start folder is"; }
[ -z "$(ls -A "$tmp/empty")" ] || fail "the run wrote into the current folder: $(ls -A "$tmp/empty")"

run "$tmp/usr" "$tmp/home" || fail "the second run failed"
[ -s "$tmp/stderr" ] && { cat "$tmp/stderr"; fail "the second run said something"; }

# A picture installed anew (an upgrade) is the one the user's run reads;
# one in the user's folder wins over it.
cp "$tmp/usr/share/varmolt/PIJL.GRP" "$tmp/PIJL.GRP"
printf 'bad' > "$tmp/usr/share/varmolt/PIJL.GRP"
run "$tmp/usr" "$tmp/home" && fail "a broken installed picture was not read"
grep -qF "$tmp/usr/share/varmolt/PIJL.GRP" "$tmp/stderr" || { cat "$tmp/stderr"; fail "the installed picture was not the one read"; }
cp "$tmp/PIJL.GRP" "$user/PIJL.GRP"
run "$tmp/usr" "$tmp/home" || { cat "$tmp/stderr"; fail "the user's own picture was not read"; }
cp "$tmp/PIJL.GRP" "$tmp/usr/share/varmolt/PIJL.GRP"
rm "$user/PIJL.GRP"

# The installed timeline draws a run's trace.
printf '0.000 mode text\n2.509 out 768 10\n' > "$tmp/run.trace"
"$tmp/usr/bin/varmolt-timeline" "$tmp/run.trace" -o "$tmp/run.png" 2> "$tmp/stderr" && [ -s "$tmp/run.png" ] ||
    { cat "$tmp/stderr"; fail "the installed varmolt-timeline did not draw a trace"; }

# The installed program finds the module for PDF printouts in the install's
# own library folder (printpdf PREFIX: a printout of the empty program).
printf 'key Enter\ntype u\ntype r\npoint 100 107\nkey Enter\nquit\n' > "$tmp/print.script"
printpdf() {
    rm -f "$tmp/LIJST.pdf"
    (cd "$tmp/empty" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$tmp/home" \
        "$1/bin/varmolt" --headless --lpt "pdf:$tmp/LIJST.pdf" --script "$tmp/print.script" 2> "$tmp/stderr") &&
        [ "$(head -c 5 "$tmp/LIJST.pdf" 2> /dev/null)" = %PDF- ] && [ ! -s "$tmp/stderr" ]
}
module=$(cd "$tmp/usr" && find . -name varmolt-pdf.so)
[[ "$module" == ./lib/*/varmolt-pdf.so ]] || fail "the PDF module is not in a folder of lib/: $module"
printpdf "$tmp/usr" || { cat "$tmp/stderr"; fail "the installed program made no PDF printout"; }

# The installed grader runs the installed program beside it.
printf 'key Enter\nkey u\nkey u\nexpect out 768 10 between 2.4 2.7\n' > "$tmp/TAAK.script"
printf ' 1 \r\n 7             1             10            25            0 \r\n' > "$tmp/JAN.PRG"
out=$(cd "$tmp" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$tmp/home" PATH=/nonexistent \
      "$tmp/usr/bin/varmolt-grade" TAAK.script JAN.PRG 2> "$tmp/stderr")
[ "$out" = "JAN: passed" ] || { cat "$tmp/stderr"; fail "the installed varmolt-grade said \"$out\""; }

# The install moved elsewhere still finds its own files.
mv "$tmp/usr" "$tmp/moved"
run "$tmp/moved" "$tmp/home2" || { cat "$tmp/stderr"; fail "the moved install failed"; }
cmp -s "$tmp/home2/.local/share/varmolt/WUXBMODU.INI" "$tmp/moved/share/varmolt/WUXBMODU.INI" ||
    fail "the moved install did not make the start folder"
printpdf "$tmp/moved" || { cat "$tmp/stderr"; fail "the moved install made no PDF printout"; }
echo "install_prefix: passed"
