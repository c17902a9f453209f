#!/bin/bash
# Started for a window where there is no display (over SSH, in a console):
# the run ends at once with status 1 and one line that says what to do,
# rather than running on unseen. With SDL's own variable the user asks for
# a driver, and gets it.
#
# usage: no_display.sh VARMOLT START-DIR
set -u
binary=$1
startdir=$2
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failed=0

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$binary" --dir "$startdir" \
    >"$work/out" 2>"$work/err" </dev/null
status=$?
if [ "$status" != 1 ]; then echo "no display: status $status, expected 1"; failed=1; fi
if [ "$(cat "$work/err")" != "varmolt: no display found; start it in a desktop session, or use --headless" ]; then
    echo "no display: stderr is not the one line:"; cat "$work/err"; failed=1
fi

# A Wayland display named, but no XDG_RUNTIME_DIR where its socket would be:
# the one line, and no complaint of the video library before it.
env -u DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER WAYLAND_DISPLAY=wayland-0 timeout 10 "$binary" \
    --dir "$startdir" >"$work/out" 2>"$work/err" </dev/null
status=$?
if [ "$status" != 1 ] || [ "$(cat "$work/err")" != "varmolt: no display found; start it in a desktop session, or use --headless" ]; then
    echo "Wayland without XDG_RUNTIME_DIR: status $status, stderr:"; cat "$work/err"; failed=1
fi

# An X display that is not there: the same line, with SDL's reason.
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9999 timeout 10 "$binary" --dir "$startdir" \
    >"$work/out" 2>"$work/err" </dev/null
status=$?
if [ "$status" != 1 ] || [ "$(wc -l <"$work/err")" != 1 ] || ! grep -q "^varmolt: no display found" "$work/err"; then
    echo "a display that is not there: status $status, stderr:"; cat "$work/err"; failed=1
fi

# Asked for through SDL_VIDEODRIVER, the dummy driver is used: the run goes on.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy timeout 3 "$binary" --dir "$startdir" \
    >"$work/out" 2>"$work/err" </dev/null
status=$?
if [ "$status" != 124 ]; then echo "SDL_VIDEODRIVER=dummy: status $status, expected the run to go on"; cat "$work/err"; failed=1; fi
exit $failed
