# Helpers for script tests that run the real game on their own X display.
# Source it from a test after setting BINARY; game_in_xvfb gives the test a private X server
# (xvfb.sh), which the EXIT trap set here stops:
#
#   source "$(dirname "$0")/game_session.sh"
#   game_in_xvfb "$@"
#   game_start <working folder>    game_window    game_key Return    game_close
#
# Every wait is a bounded poll, so a hung game fails the test instead of stalling the suite.

SCRIPTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$SCRIPTS_DIR/xvfb.sh"
GAME_PID=
GAME_WINDOW=
GAME_STATUS=
GAME_ERR=

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$GAME_ERR" ] && [ -s "$GAME_ERR" ]; then
        echo "--- the game's standard error:" >&2
        cat "$GAME_ERR" >&2
    fi
    exit 1
}

# game_in_xvfb "$@": the rest of the test runs on a display of its own (DISPLAY is exported).
# The arguments are taken for the callers' sake; nothing is re-run.
game_in_xvfb() {
    xvfb_start || fail "no X server"
}

# No sound card on a test machine: the dummy driver unless a test names another.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# Slow machines and the sanitizer build start several times slower; these are upper bounds.
GAME_WAIT_SECONDS=${GAME_WAIT_SECONDS:-60}

WM_PID=
game_cleanup() {
    [ -z "$WM_PID" ] || kill "$WM_PID" 2>/dev/null || true
    if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill -KILL "$GAME_PID" 2>/dev/null || true
    fi
    xvfb_stop
    [ -n "${GAME_TMP:-}" ] && rm -rf "$GAME_TMP"
    return 0
}
GAME_TMP=$(mktemp -d)
trap game_cleanup EXIT
# The game keeps the player's settings under XDG_DATA_HOME: a test's own, never the tester's.
export XDG_DATA_HOME=$GAME_TMP/data

# game_window_manager: openbox on the private display, for tests where focus, minimising or
# fullscreen matter (Xvfb alone has no window manager to grant them); game_cleanup stops it.
game_window_manager() {
    command -v openbox >/dev/null || fail "openbox is missing (./run.sh test installs it)"
    openbox --sm-disable >"$GAME_TMP/openbox.txt" 2>&1 &
    WM_PID=$!
    local deadline=$((SECONDS + GAME_WAIT_SECONDS))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        [ $SECONDS -lt $deadline ] || fail "openbox did not start"
        sleep 0.1
    done
}

# game_start <working folder> [command...]: the game ($BINARY unless a command is given, such
# as wine and a .exe); its stderr goes to $GAME_ERR.
game_start() {
    GAME_ERR=$GAME_TMP/stderr.txt
    : >"$GAME_ERR"
    local dir=$1
    shift
    [ $# -gt 0 ] || set -- "$(readlink -f "$BINARY")"
    (cd "$dir" && exec "$@") >"$GAME_TMP/stdout.txt" 2>"$GAME_ERR" &
    GAME_PID=$!
}

# game_window [title]: waits until the game's window is mapped (found by its process, or by
# its exact title where X is told another process, as under Wine); fails if the game dies first.
game_window() {
    local deadline=$((SECONDS + GAME_WAIT_SECONDS)) search=(--pid "$GAME_PID")
    [ $# -gt 0 ] && search=(--name "^$1\$")
    while [ $SECONDS -lt $deadline ]; do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before showing its window"
        GAME_WINDOW=$(xdotool search --onlyvisible "${search[@]}" 2>/dev/null | head -n 1) || true
        [ -n "$GAME_WINDOW" ] && return 0
        sleep 0.1
    done
    fail "no window ${1:+titled $1 }within $GAME_WAIT_SECONDS s"
}

# Gives the game's window the keyboard.
game_focus() {
    xdotool windowfocus --sync "$GAME_WINDOW" 2>/dev/null || xdotool windowfocus "$GAME_WINDOW"
}

# game_key <keysym>...: focus the window and type the keys.
game_key() {
    game_focus
    xdotool key --delay 50 "$@"
}

# game_hold <keysym> <seconds>: focus the window, hold the key down that long, let go.
game_hold() {
    game_focus
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# game_wait_stderr <extended regex> [what]: until the game has written a matching line.
game_wait_stderr() {
    local deadline=$((SECONDS + GAME_WAIT_SECONDS))
    while [ $SECONDS -lt $deadline ]; do
        grep -Eq "$1" "$GAME_ERR" && return 0
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while waiting for ${2:-$1}"
        sleep 0.1
    done
    fail "waited $GAME_WAIT_SECONDS s for ${2:-$1}"
}

# Sends a close request and waits for the game to end; its status goes to $GAME_STATUS.
game_close() {
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before it was asked to close"
    python3 "$SCRIPTS_DIR/xevents.py" close "$GAME_WINDOW"
    game_wait_exit "of a close request"
}

# game_wait_exit <what it waits after>: until the game has ended; its status goes to $GAME_STATUS.
game_wait_exit() {
    local deadline=$((SECONDS + GAME_WAIT_SECONDS))
    while kill -0 "$GAME_PID" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "the game did not end within $GAME_WAIT_SECONDS s $1"
        sleep 0.1
    done
    GAME_STATUS=0
    wait "$GAME_PID" || GAME_STATUS=$?
    GAME_PID=
}

# The usual ending of a fault test: a clean exit on the close request.
game_close_cleanly() {
    game_close
    [ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after a close request"
}

# Waits until the window shows something other than black: a frame with a picture was presented.
game_wait_drawn() {
    local deadline=$((SECONDS + GAME_WAIT_SECONDS)) mean
    while [ $SECONDS -lt $deadline ]; do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before drawing a picture"
        mean=$(import -silent -window "$GAME_WINDOW" -format '%[fx:mean>0]' info: 2>/dev/null) || mean=0
        [ "$mean" = 1 ] && return 0
        sleep 0.2
    done
    fail "nothing but black on screen after $GAME_WAIT_SECONDS s"
}

# game_shot <png>: the window's picture, as a file.
game_shot() {
    import -silent -window "$GAME_WINDOW" "$1" 2>/dev/null
}

# Whether a picture shows the title: not all black, and bright letters in the row of
# "Press any key" (x 204 to 307, y 448 to 463 of the 512 x 480 screen, drawn 1:1).
picture_is_title() {
    [ "$(convert "$1" -format '%[fx:mean>0]' info: 2>/dev/null)" = 1 ] &&
        [ "$(convert "$1" -crop 104x16+204+448 +repage -colorspace Gray -format '%[fx:maxima>0.8]' info: 2>/dev/null)" = 1 ]
}

# game_wait_title [png]: until the window shows the title; the last picture is kept in png.
game_wait_title() {
    local deadline=$((SECONDS + GAME_WAIT_SECONDS)) shot=${1:-$GAME_TMP/title.png}
    while [ $SECONDS -lt $deadline ]; do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before drawing its title"
        game_shot "$shot" && picture_is_title "$shot" && return 0
        sleep 0.2
    done
    fail "no title picture (with its bright prompt) within $GAME_WAIT_SECONDS s"
}

# same_picture <a.png> <b.png>: no pixel differs.
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }

# A checksum of the window's picture.
game_screenshot_sum() {
    import -silent -window "$GAME_WINDOW" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# game_wait_changed <checksum>: until the window shows a different picture.
game_wait_changed() {
    local deadline=$((SECONDS + GAME_WAIT_SECONDS))
    while [ $SECONDS -lt $deadline ]; do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while its picture was awaited"
        [ "$(game_screenshot_sum)" != "$1" ] && return 0
        sleep 0.2
    done
    fail "the picture did not change within $GAME_WAIT_SECONDS s"
}
