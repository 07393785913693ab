#!/usr/bin/env bash
# An input storm: thousands of random key presses and releases a second (walking, inspecting,
# the map, fullscreen and keys the game ignores) for STORM_SECONDS (20 by default; run with 60
# by hand for the full minute). The game must not crash, must still answer, and must close
# cleanly afterwards with nothing on standard error.
# Arguments: build folder, source folder, game binary.
set -euo pipefail
BUILD=$1
BINARY=$3
source "$(dirname "$0")/game_session.sh"
game_in_xvfb "$@"

STORM_SECONDS=${STORM_SECONDS:-20}
STORM_RATE=${STORM_RATE:-4000}

game_start "$BUILD"
game_window
game_wait_drawn
title=$(game_screenshot_sum)
python3 "$SCRIPTS_DIR/xevents.py" storm "$GAME_WINDOW" "$STORM_SECONDS" "$STORM_RATE" 7
kill -0 "$GAME_PID" 2>/dev/null || fail "the game died during the storm"
# The keys reached the game: it left the title for the cave.
[ "$(game_screenshot_sum)" != "$title" ] || fail "the title is still shown after the storm"
# Still answering: the window is still shown and the close request is served in time.
game_window
game_close_cleanly
[ ! -s "$GAME_ERR" ] || fail "output on standard error during the storm"
