#!/usr/bin/env bash
# The real game in a virtual X display: the title shows, a key enters the cave, the player walks
# and inspects, and a close request ends it with status 0 and nothing unexpected said.
# Arguments: build folder, source folder, game binary.
# With GROTMERE_SCREENSHOTS=<dir> it also waits for the story and keeps the screenshots there.
set -euo pipefail
BUILD=$1
BINARY=$3
source "$(dirname "$0")/game_session.sh"
game_in_xvfb "$@"
SHOTS=${GROTMERE_SCREENSHOTS:-}

# shot <name>: the window's picture in $GAME_TMP/<name>.png, and in $SHOTS when asked.
shot() {
    game_shot "$GAME_TMP/$1.png"
    [ -z "$SHOTS" ] || cp "$GAME_TMP/$1.png" "$SHOTS/"
}
# same <a> <b>: the pictures of two shots do not differ.
same() { same_picture "$GAME_TMP/$1.png" "$GAME_TMP/$2.png"; }
# press <keysym> [seconds]: held (0.1 s unless told), let go, and a moment for the game to draw.
press() {
    game_hold "$1" "${2:-0.1}"
    sleep 0.2
}

game_start "$BUILD"
game_window
sleep 1
shot title

if [ -n "$SHOTS" ]; then
    # The story follows 15 s of title; its first page types out in about two seconds.
    sleep 17
    shot story
    press space
    sleep 1
    shot story-whole
    press Return
else
    press space
fi
sleep 1.5
shot cave
! same title cave || fail "the screen did not change after a key on the title"

press Left 1.0
press Up 1.0
press Right 0.6
shot walked
! same cave walked || fail "walking changed nothing on the screen"

press space
sleep 2.5
shot message
! same walked message || fail "inspecting opened no message"
press space
press space

game_close_cleanly
if grep -v -e '^Unable to load' -e '^Couldn.t load' -e '^ALSA' "$GAME_ERR" | grep -q .; then
    fail "unexpected output on standard error"
fi
echo "PASS"
