#!/usr/bin/env bash
# No display at all (an SSH session, a text console): DISPLAY and WAYLAND_DISPLAY unset and no
# SDL_VIDEODRIVER. SDL falls back to a driver that draws nowhere; the game must say so in one
# line and end with status 1 instead of running on unseen.
# Arguments: build folder, source folder, game binary.
set -euo pipefail
BUILD=$1
BINARY=$3
source "$(dirname "$0")/game_session.sh"

# A graphics device this user may open could give SDL a real display on the console.
for card in /dev/dri/card*; do
    if [ -r "$card" ] && [ -w "$card" ]; then
        echo "SKIP: $card is usable here, so SDL may find a display on the console"
        exit 77
    fi
done

unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
# Without WAYLAND_DISPLAY libwayland still tries a default socket in the runtime folder, which
# on a desktop machine would be the desktop's: give it one of its own, as an SSH login has.
export XDG_RUNTIME_DIR=$GAME_TMP/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
game_start "$BUILD"
game_wait_exit "of its start without a display"
[ "$GAME_STATUS" -eq 1 ] || fail "exit status $GAME_STATUS without a display"
expected="No display found: start Grotmere in a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY to a running display"
[ "$(cat "$GAME_ERR")" = "$expected" ] || fail "the standard error is not exactly the no-display line"
echo "status 1 and: $expected"
