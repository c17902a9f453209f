#!/bin/bash
# Printing from the menu as a school has it: a CUPS server of the test's own
# (Debian's cupsd on a socket of its own) with the queue KLAS, whose device
# is a backend of the test's own that writes what it receives to a file.
# Without --lpt a run in a window (under Xvfb) prints there as UTF-8 with the
# frame characters, the virtual arm still in front of the printer port; with
# no default queue the start folder's LPT1.PRN gets the printout; a queue
# that does not exist is said on stderr; --lpt pdf writes the printout as a
# PDF whose text is the printout's.
#
# usage: printing.sh VARMOLT START-DIR LIJST.PRG
set -u
varmolt=$1
startdir=$2
program=$3
. "$(dirname "$(realpath "$0")")/../x_server.sh"
command -v cupsd > /dev/null && command -v lp > /dev/null && command -v pdftotext > /dev/null ||
    { echo "printing: cups, cups-client and poppler-utils are needed (scripts/packages.sh test)"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/varmolt-print.XXXXXX") || exit 1
chmod 755 "$work"
cups=""
xvfb=""
trap '[ -n "$cups" ] && kill $cups; [ -n "$xvfb" ] && kill $xvfb; wait; rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
cd "$work" || exit 1

# The server: everything under $work, on its own socket.
mkdir -p cups/etc cups/bin/backend cups/spool cups/cache cups/state cups/log cups/tmp
for d in cgi-bin daemon driver filter monitor notifier; do ln -s "/usr/lib/cups/$d" "cups/bin/$d"; done
cat > cups/bin/backend/kopie <<BACKEND
#!/bin/sh
# The test's printer: what it receives is added to a file.
if [ \$# -eq 0 ]; then echo 'direct kopie "Unknown" "The test printer"'; exit 0; fi
if [ -n "\$6" ]; then cat "\$6"; else cat; fi >> "$work/received"
BACKEND
chmod 700 cups/bin/backend/kopie  # run as the server's own user
cat > cups/etc/cupsd.conf <<CONF
Listen $work/cups/sock
LogLevel warn
ErrorLog $work/cups/log/error_log
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat > cups/etc/cups-files.conf <<CONF
ServerRoot $work/cups/etc
ServerBin $work/cups/bin
DataDir /usr/share/cups
RequestRoot $work/cups/spool
CacheDir $work/cups/cache
StateDir $work/cups/state
TempDir $work/cups/tmp
ErrorLog $work/cups/log/error_log
AccessLog $work/cups/log/access_log
PageLog $work/cups/log/page_log
CONF
cupsd -f -c "$work/cups/etc/cupsd.conf" -s "$work/cups/etc/cups-files.conf" 2> cups/log/stderr &
cups=$!
export CUPS_SERVER=$work/cups/sock
for _ in $(seq 100); do lpstat -r > /dev/null 2>&1 && break; sleep 0.1; done
lpstat -r > /dev/null 2>&1 || { cat cups/log/*; echo "FAIL: the test's CUPS server did not start"; exit 1; }
# A server that has only just started may not take the queue at once.
for _ in $(seq 50); do
    lpadmin -p KLAS -E -v kopie:/ -m raw 2> cups/log/lpadmin && lpadmin -d KLAS 2>> cups/log/lpadmin && break
    sleep 0.2
done
[ "$(lpstat -d 2> /dev/null)" = "system default destination: KLAS" ] ||
    { echo "FAIL: the queue KLAS could not be made: $(cat cups/log/lpadmin)"; exit 1; }

start_x_server "$work" 1280x800x24 || exit 1
export DISPLAY=$display
export XDG_CONFIG_HOME=$work/config HOME=$work

# The printout of LIJST from the menu (the printer column), then the panel.
cat > print.script <<'SCRIPT'
key Enter
type u
type r
expect 10 9 PRINTEN PROGRAMMA.
point 100 107
key Enter
expect 25 1 Programmanaam : LIJST
screenshot panel.png panel
quit
SCRIPT
fresh() { rm -rf start; cp -r "$startdir" start; cp "$program" start/LIJST.PRG; }

# With a default queue, a run in a window without --lpt prints there.
fresh
(cd start && "$varmolt" --load LIJST.PRG --script ../print.script --trace ../window.trace 2> ../err.txt) ||
    fail "the run in a window ended with status $?: $(cat err.txt)"
for _ in $(seq 100); do [ -s received ] && [ -z "$(lpstat -o 2> /dev/null)" ] && break; sleep 0.1; done
grep -q '^╔══════╦\|^╔═\{78\}╗' received && grep -q '║ Wuxbmuis.exe overzicht.     Programmanaam : LIJST' received &&
    grep -q '^╚══════╩═\{35\}╩═\{35\}╝' received || fail "the queue did not receive the printout as UTF-8: $(head -c 300 received | od -c | head)"
[ -e start/LPT1.PRN ] && fail "the printout also went to LPT1.PRN"
[ -s err.txt ] && fail "the run said something: $(cat err.txt)"
grep -q ' arm ' window.trace && fail "the arm moved during a printout"

# A queue that does not exist: stderr says why, and the run goes on.
fresh
(cd start && "$varmolt" --headless --lpt lp:NIETS --load LIJST.PRG --script ../print.script 2> ../err.txt) ||
    fail "a failing queue ended the run with status $?"
grep -q 'printer NIETS: the printout could not be handed to lp: ' err.txt || fail "no word of the failing queue: $(cat err.txt)"

# Without a default queue (no server to ask) LPT1.PRN in the start folder gets it.
fresh
(cd start && CUPS_SERVER=$work/none "$varmolt" --load LIJST.PRG --script ../print.script 2> ../err.txt) ||
    fail "the run without a queue ended with status $?: $(cat err.txt)"
grep -q 'Wuxbmuis.exe overzicht.' start/LPT1.PRN 2> /dev/null || fail "LPT1.PRN did not get the printout"

# As a PDF: its text is the printout's, frame and all.
fresh
(cd start && "$varmolt" --headless --lpt pdf:../LIJST.pdf --load LIJST.PRG --script ../print.script 2> ../err.txt) ||
    fail "the run with --lpt pdf ended with status $?: $(cat err.txt)"
pdftotext -layout LIJST.pdf LIJST.txt 2> /dev/null || fail "pdftotext cannot read the PDF"
grep -q '║ Wuxbmuis.exe overzicht. *Programmanaam : LIJST *║' LIJST.txt &&
    grep -q '╚══════╩═*╩═*╝' LIJST.txt && grep -q 'Seconden wachten' LIJST.txt ||
    fail "the PDF's text is not the printout: $(cat LIJST.txt)"
exit $failed
