#!/usr/bin/env bash
# Damaged files in an otherwise complete content/: a PNG cut in half and an Ogg cut inside its
# headers are each reported once and the game goes on without them; an Ogg cut in the middle of
# its audio plays what is there. Through the title into the cave, then a clean close.
# Arguments: build folder, source folder, game binary.
set -euo pipefail
BUILD=$1
BINARY=$3
source "$(dirname "$0")/game_session.sh"
game_in_xvfb "$@"

cp -r "$BUILD/content" "$GAME_TMP/content"
half() { truncate -s $(($(stat -c %s "$1") / 2)) "$1"; }
half "$GAME_TMP/content/title.png"         # read by the title screen's first frame
half "$GAME_TMP/content/tiles.png"         # drawn in every frame of the cave
truncate -s 200 "$GAME_TMP/content/title.ogg"  # the Vorbis headers are cut off
half "$GAME_TMP/content/funky-cave-0.ogg"  # the first floor's track ends early

game_start "$GAME_TMP"
game_window
game_wait_stderr '^Unable to load title\.png: ' "the report of the damaged title picture"
game_wait_stderr "^Couldn't load music content/title\.ogg: " "the report of the damaged title music"
game_key Return
game_wait_stderr '^Unable to load tiles\.png: ' "the report of the damaged tile sheet"
sleep 2
game_close_cleanly

# libpng explains what it found wrong on its own lines; those are the library's, not the game's.
expected=$(printf '%s\n' "Couldn't load music content/title.ogg" "Unable to load tiles.png" "Unable to load title.png")
actual=$(grep -v '^libpng ' "$GAME_ERR" | sed 's/: .*//' | sort)
[ "$actual" = "$expected" ] || fail "expected exactly one report for each damaged file, got:
$actual"
