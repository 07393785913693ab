#!/usr/bin/env bash
# The real game started with --reduce-motion under Xvfb: in the cave, standing, the first
# earthquake's warning shows as dust over a still room. Once the dust is there, A opens a message,
# which holds the countdown: the room below the message box then stays exactly the same from
# picture to picture, where a shaking room would move on in every frame, and the dust stays on.
# Takes about a minute of play, the time to the first earthquake.
# Arguments: build folder, source folder, game binary.
set -euo pipefail
BUILD=$1
BINARY=$3
source "$(dirname "$0")/game_session.sh"
game_in_xvfb "$@"

QUAKE_SECONDS=60

# The rows below the message box (which types its text out) down to the room's last row.
below_box() { convert "$1" -crop 512x278+0+170 +repage "$2"; }
# Pixels far brighter than the cave's rock and light in those rows: the specks of dust.
dust_in() {
    convert "$1" -crop 512x278+0+170 +repage -colorspace Gray -threshold 80% -format '%[fx:round(mean*w*h)]' info:
}
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }

game_start "$BUILD" "$(readlink -f "$BINARY")" --reduce-motion
game_window
game_wait_title
title_sum=$(game_screenshot_sum)
game_key Return
game_wait_changed "$title_sum"
# Until two pictures half a second apart are the same: the cave standing still.
deadline=$((SECONDS + GAME_WAIT_SECONDS))
game_shot "$GAME_TMP/calm.png"
while :; do
    sleep 0.5
    game_shot "$GAME_TMP/calm-again.png"
    same_picture "$GAME_TMP/calm.png" "$GAME_TMP/calm-again.png" && break
    [ $SECONDS -lt $deadline ] || fail "the cave did not stand still"
    mv "$GAME_TMP/calm-again.png" "$GAME_TMP/calm.png"
done
calm_dust=$(dust_in "$GAME_TMP/calm.png")
entered=$SECONDS
echo "1. in the cave, standing; $calm_dust bright pixels below the box"

# The warning begins 57 s after the cave did: wait for the picture to change, checking as
# often as a checksum allows, so that A comes well within the warning's three seconds.
calm_sum=$(game_screenshot_sum)
deadline=$((entered + QUAKE_SECONDS + GAME_WAIT_SECONDS / 2))
while [ "$(game_screenshot_sum)" = "$calm_sum" ]; do
    [ $SECONDS -lt $deadline ] || fail "no warning within $((SECONDS - entered)) s of standing in the cave"
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while waiting for the earthquake"
    sleep 0.05
done
warned=$((SECONDS - entered))
game_key space
sleep 0.5
for i in 1 2 3; do
    game_shot "$GAME_TMP/held-$i.png"
    below_box "$GAME_TMP/held-$i.png" "$GAME_TMP/held-$i-below.png"
    sleep 0.4
done
dust=$(dust_in "$GAME_TMP/held-1.png")
[ "$dust" -gt $((calm_dust + 20)) ] ||
    fail "no dust in the warning: $dust bright pixels below the box, $calm_dust before it"
for i in 2 3; do
    same_picture "$GAME_TMP/held-1-below.png" "$GAME_TMP/held-$i-below.png" ||
        fail "the room moved while the message held the countdown (picture $i)"
done
echo "2. the warning after $warned s: $dust bright pixels of dust, and the room holds still under a message"

game_close_cleanly
echo "reduce motion: ok"
