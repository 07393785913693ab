#!/usr/bin/env bash
# No usable audio device (SDL_AUDIODRIVER names a driver that does not exist): the game plays
# silently from the title into the cave and closes cleanly. One line says that sound is off and
# why; the tracks it then skips are not blamed, and nothing else may appear.
# Arguments: build folder, source folder, game binary.
set -euo pipefail
BUILD=$1
BINARY=$3
export SDL_AUDIODRIVER=no-such-driver
source "$(dirname "$0")/game_session.sh"
game_in_xvfb "$@"

game_start "$BUILD"
game_window
game_wait_drawn
title=$(game_screenshot_sum)
game_key Return
game_wait_changed "$title"  # the cave replaced the title picture
sleep 2
game_close_cleanly

if grep -Ev "^Sound is off, unable to open audio: .*no-such-driver" "$GAME_ERR"; then
    fail "unexpected output without an audio device"
fi
[ "$(wc -l <"$GAME_ERR")" -eq 1 ] || fail "expected exactly one line saying that sound is off"
