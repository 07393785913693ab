#!/usr/bin/env bash
# Started from an unrelated folder (a terminal elsewhere, a shortcut), the game finds the
# content/ beside its executable: the title picture is drawn and no file is reported missing.
# Arguments: build folder, source folder, game binary.
set -euo pipefail
BINARY=$3
source "$(dirname "$0")/game_session.sh"
game_in_xvfb "$@"

[ -d "$(dirname "$(readlink -f "$BINARY")")/content" ] || fail "no content/ beside $BINARY to find"
mkdir "$GAME_TMP/elsewhere"
game_start "$GAME_TMP/elsewhere"
game_window
game_wait_title
game_close_cleanly
if grep -E "^(Unable to load|Couldn't load)" "$GAME_ERR"; then
    fail "files were reported missing"
fi
echo "the title was drawn from $GAME_TMP/elsewhere"
