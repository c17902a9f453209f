#!/bin/bash
# Builds the Debian package and checks what it holds and needs. As root, with
# apt and without varmolt installed already, it also installs the package,
# runs the installed program from the menu's command and removes the package
# again; elsewhere that step is skipped (status 77) with a message.
#
# usage: check_deb.sh BUILD-DIR
set -u
build=$1
here=$(dirname "$(realpath "$0")")
tmp=$(mktemp -d "${TMPDIR:-/tmp}/varmolt-deb.XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT
lintian=
fail() { echo "check_deb: $*"; [ -n "$lintian" ] && kill "$lintian" 2>/dev/null; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp/out" > "$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack failed"; }
deb=$(ls "$tmp"/out/varmolt_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package was made"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libpng16-16; do
    grep -q "\b$lib\b" <<< "$depends" || fail "Depends lacks $lib: $depends"
done
grep -q -- '-dev\b' <<< "$depends" && fail "Depends names a -dev package: $depends"
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "the section is not education"
# The project's own maintainer and home page; lp for printing recommended.
[ "$(dpkg-deb -f "$deb" Maintainer)" = "The VARMOLT developers <varmolt@example.org>" ] || fail "the Maintainer field"
[ "$(dpkg-deb -f "$deb" Homepage)" = "https://varmolt.example.org/" ] || fail "the Homepage field"
[ "$(dpkg-deb -f "$deb" Recommends)" = cups-client ] || fail "the package does not recommend cups-client"
# Debian's own check of a package, pedantic and informational tags too; it
# runs beside the checks and the install below and is read at the end.
lintian_done() { :; }
if command -v lintian > /dev/null; then
    lintian --pedantic -I -E --tag-display-limit 0 "$deb" > "$tmp/lintian.txt" 2>&1 &
    lintian=$!
    lintian_done() {
        wait "$lintian"
        lintian=
        local said
        said=$(grep -v '^running with root privileges' "$tmp/lintian.txt")
        [ -z "$said" ] || fail "lintian: $said"
    }
fi

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
# With the web build there, the page's files for a school's web server.
if [ -f "$build/../build-web/index.html" ]; then
    for f in index.html varmolt.js varmolt.wasm varmolt.html sw.js start/WUXBMODU.INI; do
        grep -qxF "./usr/share/varmolt/web/$f" <<< "$files" || fail "the package lacks /usr/share/varmolt/web/$f"
    done
fi
for f in ./usr/bin/varmolt ./usr/bin/varmolt-grade ./usr/share/man/man1/varmolt-grade.1.gz \
         ./usr/share/bash-completion/completions/varmolt-grade ./usr/share/varmolt/WUXBMODU.INI ./usr/share/applications/varmolt.desktop \
         ./usr/share/icons/hicolor/scalable/apps/varmolt.svg ./usr/share/man/man1/varmolt.1.gz \
         ./usr/share/doc/varmolt/copyright ./usr/share/doc/varmolt/changelog.gz \
         ./usr/lib/udev/rules.d/60-varmolt-boards.rules; do
    grep -qxF "$f" <<< "$files" || fail "the package lacks $f"
done
outside=$(grep -v '^\./usr/' <<< "$files" | grep -vxE '\./etc/(varmolt/(varmolt\.conf)?)?')
[ -n "$outside" ] && fail "the package puts files outside /usr and its /etc/varmolt/varmolt.conf: $outside"
# The school's defaults are the administrator's to change: a conffile, every line a comment.
[ "$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles)" = /etc/varmolt/varmolt.conf ] ||
    fail "/etc/varmolt/varmolt.conf is not the package's conffile"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./etc/varmolt/varmolt.conf | grep -v '^#' | grep -q . &&
    fail "the installed varmolt.conf sets something"

if [ "$(id -u)" != 0 ] || ! command -v apt-get > /dev/null; then
    lintian_done
    echo "check_deb: the package is right; installing it needs root and apt, skipped"
    exit 77
fi
# Runs of this test from other build trees of the same machine take turns.
exec 9> /var/lock/varmolt-deb-test.lock && flock 9
if dpkg-query -W -f='${Status}' varmolt 2>/dev/null | grep -q 'ok installed'; then
    lintian_done
    echo "check_deb: the package is right; varmolt is installed on this machine already, so it is not reinstalled"
    exit 77
fi
apt=(apt-get -o DPkg::Lock::Timeout=300 -y -qq)
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$deb" > "$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; fail "apt-get install failed"; }
trap 'DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge varmolt > /dev/null 2>&1; rm -rf "$tmp"' EXIT
[ "$(/usr/bin/varmolt --version)" = "varmolt $(dpkg-deb -f "$deb" Version)" ] || fail "the installed program has another version"
mkdir -p "$tmp/empty" "$tmp/home"
(cd "$tmp/empty" && env -u XDG_DATA_HOME HOME="$tmp/home" /usr/bin/varmolt --headless --script "$here/main_menu.script" 2> /dev/null) ||
    fail "the installed program did not reach the main menu"
[ -f "$tmp/home/.local/share/varmolt/WUXBMODU.INI" ] || fail "the installed program made no start folder"
# A PDF printout: the program finds its module in the package's own library folder.
printf 'key Enter\ntype u\ntype r\npoint 100 107\nkey Enter\nquit\n' > "$tmp/print.script"
(cd "$tmp/empty" && env -u XDG_DATA_HOME HOME="$tmp/home" /usr/bin/varmolt --headless --lpt "pdf:$tmp/LIJST.pdf" \
    --script "$tmp/print.script" 2> "$tmp/stderr") && [ "$(head -c 5 "$tmp/LIJST.pdf")" = %PDF- ] ||
    fail "the installed program made no PDF printout: $(cat "$tmp/stderr")"
DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge varmolt > "$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; fail "apt-get purge failed"; }
trap 'rm -rf "$tmp"' EXIT
for f in /usr/bin/varmolt /usr/share/varmolt /usr/share/doc/varmolt /usr/share/applications/varmolt.desktop /etc/varmolt; do
    [ -e "$f" ] && fail "$f is left after the package was removed"
done
lintian_done
echo "check_deb: passed (installed, run and removed)"
