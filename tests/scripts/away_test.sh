#!/usr/bin/env bash
# The real game under Xvfb with a window manager (openbox), as a player who looks away: in the
# cave, minimised for 63 s and then restored, and again with the keyboard focus on another
# window for 63 s. Each time the picture comes back exactly as it was left (an earthquake would
# have reshuffled the floor and opened its message box) and play goes on; while away the game
# takes at most a quarter of the processor time it takes in view, and with the focus elsewhere
# it shows its picture dimmed.
# Arguments: build folder, source folder, game binary.
set -euo pipefail
BUILD=$1
BINARY=$3
source "$(dirname "$0")/game_session.sh"
game_in_xvfb "$@"

AWAY_SECONDS=${AWAY_SECONDS:-63}
MEASURE_SECONDS=10

game_window_manager
HELPER_PID=
away_cleanup() {
    [ -z "$HELPER_PID" ] || kill "$HELPER_PID" 2>/dev/null || true
    game_cleanup
}
trap away_cleanup EXIT

# The processor time (user and system clock ticks) the game has used so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"; }
# cpu_over <seconds>: the ticks the game uses in that many seconds.
cpu_over() {
    local before
    before=$(cpu_ticks)
    sleep "$1"
    echo $(($(cpu_ticks) - before))
}

# game_wait_still <png>: until two pictures half a second apart are the same, kept in png.
game_wait_still() {
    local deadline=$((SECONDS + GAME_WAIT_SECONDS)) previous=
    while [ $SECONDS -lt $deadline ]; do
        game_shot "$1"
        local sum
        sum=$(md5sum <"$1")
        [ "$sum" = "$previous" ] && return 0
        previous=$sum
        sleep 0.5
    done
    fail "the picture did not settle within $GAME_WAIT_SECONDS s"
}

# The message box of the earthquake (384 x 128 at 64, 32) differs between the two pictures.
box_differs() {
    convert "$1" -crop 384x128+64+32 +repage "$GAME_TMP/box-a.png"
    convert "$2" -crop 384x128+64+32 +repage "$GAME_TMP/box-b.png"
    ! same_picture "$GAME_TMP/box-a.png" "$GAME_TMP/box-b.png"
}

# sleep_rest <start>: until AWAY_SECONDS have passed since SECONDS was <start>.
sleep_rest() {
    local rest=$((AWAY_SECONDS - (SECONDS - $1)))
    [ $rest -le 0 ] || sleep $rest
}

mean_of() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }

# Every case runs to its end, so that a failing game still gives all its figures.
PROBLEMS=()
problem() {
    echo "not ok: $*"
    PROBLEMS+=("$*")
}

# comes_back <left.png> <what>: after the time away the picture is the one left behind, and
# the arrow keys still walk.
comes_back() {
    sleep 1
    game_shot "$GAME_TMP/back.png"
    if same_picture "$1" "$GAME_TMP/back.png"; then
        echo "$2: no earthquake after $AWAY_SECONDS s away"
    elif box_differs "$1" "$GAME_TMP/back.png"; then
        problem "$2: an earthquake struck while away (its message box is on screen)"
        # Its message holds play until it is closed (one press shows it whole, the next closes it).
        local presses=0
        while box_differs "$1" "$GAME_TMP/back.png" && [ $presses -lt 2 ]; do
            game_key space
            sleep 0.5
            game_shot "$GAME_TMP/back.png"
            presses=$((presses + 1))
        done
        cp "$GAME_TMP/back.png" "$1"
    else
        problem "$2: the picture changed while away"
        game_shot "$1"
    fi
    # One direction may be blocked by rock.
    local key
    for key in Left Right Up Down; do
        xdotool keydown "$key"
        sleep 0.4
        xdotool keyup "$key"
        sleep 0.3
        game_shot "$GAME_TMP/walked.png"
        if ! same_picture "$1" "$GAME_TMP/walked.png"; then
            echo "$2: play goes on"
            return 0
        fi
    done
    problem "$2: play did not go on (the arrow keys moved nothing)"
}

game_start "$BUILD"
game_window
game_wait_title
title=$(game_screenshot_sum)
game_key Return
game_wait_changed "$title"
game_wait_still "$GAME_TMP/left.png"
visible=$(cpu_over $MEASURE_SECONDS)
echo "in view: $visible ticks in $MEASURE_SECONDS s"

# Minimised.
xdotool windowminimize --sync "$GAME_WINDOW"
started=$SECONDS
minimised=$(cpu_over $MEASURE_SECONDS)
echo "minimised: $minimised ticks in $MEASURE_SECONDS s"
sleep_rest $started
xdotool windowactivate --sync "$GAME_WINDOW" 2>/dev/null  # its --sync polling complains meanwhile
comes_back "$GAME_TMP/left.png" "minimised"

# The focus on another window, placed clear of the game's.
game_wait_still "$GAME_TMP/left-again.png"
xmessage -geometry +860+680 "elsewhere" 2>/dev/null &
HELPER_PID=$!
deadline=$((SECONDS + GAME_WAIT_SECONDS))
# xmessage names no process on its window: found by its class instead.
until helper=$(xdotool search --onlyvisible --classname '^xmessage$' 2>/dev/null | head -n 1) && [ -n "$helper" ]; do
    [ $SECONDS -lt $deadline ] || fail "the other window did not appear"
    sleep 0.1
done
xdotool windowactivate --sync "$helper" 2>/dev/null
started=$SECONDS
sleep 1
game_shot "$GAME_TMP/paused.png"
unfocused=$(cpu_over $MEASURE_SECONDS)
echo "focus elsewhere: $unfocused ticks in $MEASURE_SECONDS s"
dimmed=$(awk -v a="$(mean_of "$GAME_TMP/paused.png")" -v b="$(mean_of "$GAME_TMP/left-again.png")" 'BEGIN { print (a < b) ? 1 : 0 }')
[ "$dimmed" = 1 ] || problem "with the focus elsewhere the picture is not dimmed"
sleep_rest $started
xdotool windowactivate --sync "$GAME_WINDOW" 2>/dev/null  # its --sync polling complains meanwhile
comes_back "$GAME_TMP/left-again.png" "focus elsewhere"

[ $((4 * minimised)) -le "$visible" ] || problem "minimised the game used $minimised ticks, in view $visible"
[ $((4 * unfocused)) -le "$visible" ] || problem "with the focus elsewhere the game used $unfocused ticks, in view $visible"
game_close_cleanly
[ ${#PROBLEMS[@]} -eq 0 ] || fail "${PROBLEMS[*]}"
echo "PASS"
