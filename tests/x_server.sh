# A virtual X server for a test script, sourced.
#
# start_x_server FOLDER SIZE starts Xvfb on a free display and returns once
# it takes connections: Xvfb writes its display number to the -displayfd
# pipe only when it is ready, and closes it unsaid when it fails. Sets $xvfb
# (its process) and $display (":N"); fails when the server did not start.
start_x_server() {
    local pipe=$1/x-server-ready number=""
    rm -f "$pipe"
    mkfifo "$pipe" || return 1
    Xvfb -displayfd 3 -screen 0 "$2" -nolisten tcp 3>"$pipe" 2>/dev/null &
    xvfb=$!
    read -r number <"$pipe"
    rm -f "$pipe"
    [ -n "$number" ] || { echo "Xvfb did not start (is the package xvfb installed?)"; return 1; }
    display=:$number
}
