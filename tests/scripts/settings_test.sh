#!/usr/bin/env bash
# The player's settings in the real game under Xvfb, with a settings folder of the test's own
# (game_session.sh sets XDG_DATA_HOME): sound off and fullscreen on through the menu, Quit in
# the menu, and the next start has both; then a damaged file: the game starts, names the bad
# line, and the file is still there as it was.
# Arguments: build folder, source folder, game binary.
set -euo pipefail
BUILD=$1
BINARY=$3
source "$(dirname "$0")/game_session.sh"
game_in_xvfb "$@"

# Fullscreen is the window manager's to grant.
game_window_manager

FILE=$XDG_DATA_HOME/grotmere/settings.toml
geometry() { xdotool getwindowgeometry "$GAME_WINDOW" | sed -n 's/.*Geometry: //p'; }
# wait_geometry <WxH>: until the window has that size (fullscreen takes a moment).
wait_geometry() {
    local deadline=$((SECONDS + GAME_WAIT_SECONDS))
    until [ "$(geometry)" = "$1" ]; do
        [ $SECONDS -lt $deadline ] || fail "the window is $(geometry), not $1"
        sleep 0.1
    done
}
# setting <name>: its value in the file.
setting() { sed -n "s/^$1 = //p" "$FILE" | head -n 1; }

game_start "$BUILD"
game_window
game_wait_title
[ ! -e "$FILE" ] || fail "a settings file before any setting changed"
# The menu from the title: Resume, Sound, Volume, Fullscreen, Reduced motion, Controls, Quit.
game_key Escape
sleep 0.3
game_key Down space Down Down space
wait_geometry 1024x768
game_key Down Down Down space
game_wait_exit "Quit in the menu"
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after Quit"
[ "$(setting sound)" = false ] || fail "sound is '$(setting sound)' in the file"
[ "$(setting fullscreen)" = true ] || fail "fullscreen is '$(setting fullscreen)' in the file"

game_start "$BUILD"
game_window
wait_geometry 1024x768
game_wait_drawn
[ ! -s "$GAME_ERR" ] || fail "the game had something to say about a good file"
# M now brings the sound back: it started off.
game_key m
deadline=$((SECONDS + GAME_WAIT_SECONDS))
until [ "$(setting sound)" = true ]; do
    [ $SECONDS -lt $deadline ] || fail "M did not turn the sound on (sound = $(setting sound))"
    sleep 0.1
done
game_close_cleanly
echo "sound off and fullscreen kept across a restart"

printf 'volume = 99\nsound = false\n\x01\x02junk\n' >"$FILE"
cp "$FILE" "$GAME_TMP/damaged.toml"
game_start "$BUILD"
game_window
game_wait_drawn
game_wait_stderr "settings\.toml:1: volume must be" "the bad volume line"
game_wait_stderr "settings\.toml:3: " "the junk line"
[ "$(geometry)" != 1024x768 ] || fail "fullscreen: the damaged file's default is a window"
game_close_cleanly
cmp -s "$FILE" "$GAME_TMP/damaged.toml" || fail "the damaged file was changed though no setting was"
echo "a damaged file: named line by line, and kept"
