#!/usr/bin/env bash
# The real binary under Xvfb: one window titled "Grotmere" of the screen's size, and status 0
# when asked to quit by SIGTERM (SDL turns it into a quit event).
# Arguments: build folder, source folder, game binary.
set -euo pipefail
BUILD=$1
BINARY=$3
source "$(dirname "$0")/game_session.sh"
game_in_xvfb "$@"

# The screen's size as the build has it, <width>x<height>.
screen=$("$BUILD/tools/make_content" --screen)

game_start "$BUILD"
game_window
name=$(xdotool getwindowname "$GAME_WINDOW")
[ "$name" = "Grotmere" ] || fail "the window is titled '$name'"
# Without a window manager, Xvfb reports the size SDL asked for.
geometry=$(xdotool getwindowgeometry "$GAME_WINDOW" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "$screen" ] || fail "the window is $geometry, not $screen"
kill -TERM "$GAME_PID"
game_wait_exit "of SIGTERM"
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after SIGTERM"
echo "window \"$name\" $geometry, exit status 0"
