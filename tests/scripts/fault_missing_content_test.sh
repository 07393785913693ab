#!/usr/bin/env bash
# content/ missing entirely: the game still runs from the title into the cave, reports every
# file it could not load exactly once (however many frames ask for it), and closes cleanly.
# Arguments: build folder, source folder, game binary.
set -euo pipefail
BUILD=$1
BINARY=$3
source "$(dirname "$0")/game_session.sh"
game_in_xvfb "$@"

IMAGE='^Unable to load ([^:]+): .+$'
MUSIC="^Couldn't load music content/([^:]+): .+$"
# The files the game reads: what the content tool writes.
KNOWN=" $(echo $("$BUILD/tools/make_content" --list)) "
[ "$KNOWN" != "  " ] || fail "the content tool lists no files"

# The game also looks beside its executable, so run a copy that has no content/ there either.
mkdir "$GAME_TMP/empty" "$GAME_TMP/bin"
cp "$BINARY" "$GAME_TMP/bin/grotmere"
BINARY=$GAME_TMP/bin/grotmere
game_start "$GAME_TMP/empty"
game_window
for f in title.png text.png title.ogg; do
    game_wait_stderr "(load |music content/)$f: " "the title screen's report of $f"
done
game_key Return
# The cave loads its tiles, the player's sheet and the first floor's track.
for f in tiles.png char.png funky-cave-0.ogg; do
    game_wait_stderr "(load |music content/)$f: " "the cave's report of $f"
done
# Let a few hundred more frames ask for the same files.
sleep 2
game_close_cleanly

names=()
while IFS= read -r line; do
    if [[ $line =~ $IMAGE ]] || [[ $line =~ $MUSIC ]]; then
        name=${BASH_REMATCH[1]}
        [[ $KNOWN == *" $name "* ]] || fail "a report names '$name', which the game does not read"
        names+=("$name")
    else
        fail "unexpected line on standard error: $line"
    fi
done <"$GAME_ERR"
repeated=$(printf '%s\n' "${names[@]}" | sort | uniq -d)
[ -z "$repeated" ] || fail "reported more than once: $repeated"
echo "reported once each: ${names[*]}"
