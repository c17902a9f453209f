#!/bin/bash
# A school's set-up as the installed program meets it: the options' defaults
# from a varmolt.conf (a bad line named with its file and line, and left
# out), and a settings file used in place
# from a folder standing for /etc/varmolt: read (the card's ports it names
# are the ones switched off at the end), refused by the settings screen, and
# nothing written beside it.
#
# usage: school_settings.sh VARMOLT START-DIR
set -u
varmolt=$1
startdir=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/varmolt-school.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
cd "$work" || exit 1

cp -r "$startdir" start
mkdir -p etc config/varmolt
# The school's settings: the card on ports 770 and 771 (the start folder's
# own file says 768 and 769).
sed -e 's/^ 768 \r$/ 770 \r/' -e 's/^ 769 \r$/ 771 \r/' start/WUXBMODU.INI > etc/WUXBMODU.INI
grep -q '^ 770 ' etc/WUXBMODU.INI || { echo "FAIL: the test's settings file was not made"; exit 1; }
cat > config/varmolt/varmolt.conf <<CONF
# the school's choices
settings = $work/etc/WUXBMODU.INI
lpt = spool:$work/print.prn
colour = green
CONF
before=$(find etc start -printf '%p %s %T@\n' | sort; md5sum etc/WUXBMODU.INI)

# The settings screen (column 1, row 4) says the settings cannot be changed
# here until a key, and the menu comes back; the access code is not asked.
cat > task.script <<'SCRIPT'
key Enter
type ii
expect 9 9 "Vaste instellingen.."
expect 13 9 "Wijzigen kan hier"
dump refused.txt
key Enter
expect 25 1 "Programmanaam :"
SCRIPT
XDG_CONFIG_HOME=$work/config "$varmolt" --headless --dir start --script task.script --trace run.trace 2> err.txt
status=$?
[ $status = 0 ] || fail "the run ended with status $status: $(cat err.txt)"
grep -qxF "varmolt: $work/config/varmolt/varmolt.conf:4: unknown name \"colour\" (card, lpt, panel, dir, A, B, C or settings) (left out)" err.txt ||
    fail "the bad line is not named with its file and line: $(cat err.txt)"
[ "$(grep -c . err.txt)" = 1 ] || fail "more said on stderr than the bad line: $(cat err.txt)"
grep -q 'Geef de toegangscode' refused.txt && fail "the access code was asked for settings that cannot change"
tail -n 2 run.trace | grep -qx '[0-9.]* out 771 0' && tail -n 2 run.trace | grep -qx '[0-9.]* out 770 0' ||
    fail "the card was not switched off at the school's ports: $(tail -n 3 run.trace)"
grep -q ' file ' run.trace && fail "the run wrote a file: $(grep ' file ' run.trace)"
[ "$before" = "$(find etc start -printf '%p %s %T@\n' | sort; md5sum etc/WUXBMODU.INI)" ] ||
    fail "something was written beside the school's settings or into the start folder"

exit $failed
