#!/usr/bin/env bash
# A private X server for one test (or one command), safe to run beside others:
#
#   source tests/scripts/xvfb.sh; xvfb_start; ...; xvfb_stop    (game_session.sh does this)
#   tests/scripts/xvfb.sh <command> [args...]                   (by hand, e.g. for bench/startup.py)
#
# The server picks a free display itself (-displayfd: it takes the first display whose lock it
# can create, which is atomic), unlike `xvfb-run -a`, whose guess from the lock files races
# when two start at once or one starts while another is still going away. It listens on no
# TCP port and lets in only clients holding its own cookie (XAUTHORITY, in a folder of its own).

XVFB_PID=
XVFB_DIR=

# xvfb_start [screen]: starts the server (default screen 1024x768x24), waits until it takes
# connections and exports DISPLAY and XAUTHORITY. Fails if it does not come up within 30 s.
xvfb_start() {
    local screen=${1:-1024x768x24} cookie display= deadline
    XVFB_DIR=$(mktemp -d)
    cookie=$(mcookie)
    # The server takes every cookie in its file, whatever display the entry names.
    xauth -q -f "$XVFB_DIR/server" add :0 . "$cookie" 2>/dev/null
    # Made here: the server's copy of the shell opens it only after this one has gone on.
    : >"$XVFB_DIR/display"
    Xvfb -displayfd 3 -auth "$XVFB_DIR/server" -nolisten tcp -screen 0 "$screen" \
        3>"$XVFB_DIR/display" 2>"$XVFB_DIR/xvfb.log" &
    XVFB_PID=$!
    # The number is written, with a newline, once the server takes connections.
    deadline=$((SECONDS + 30))
    while [ $SECONDS -lt $deadline ]; do
        if [ "$(wc -l <"$XVFB_DIR/display")" -ge 1 ]; then
            display=$(head -n 1 "$XVFB_DIR/display")
            break
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    if [ -z "$display" ]; then
        echo "xvfb.sh: Xvfb did not start:" >&2
        cat "$XVFB_DIR/xvfb.log" >&2
        xvfb_stop
        return 1
    fi
    xauth -q -f "$XVFB_DIR/auth" add ":$display" . "$cookie" 2>/dev/null
    export DISPLAY=":$display" XAUTHORITY="$XVFB_DIR/auth"
    # So that a test stopped from outside still runs its EXIT trap, which calls xvfb_stop.
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

# xvfb_stop: ends the server and removes its folder; safe to call twice.
xvfb_stop() {
    if [ -n "$XVFB_PID" ]; then
        kill -TERM "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
    [ -n "$XVFB_DIR" ] && rm -rf "$XVFB_DIR"
    XVFB_DIR=
    return 0
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -eu
    [ $# -gt 0 ] || { echo "usage: $0 <command> [args...]" >&2; exit 2; }
    trap xvfb_stop EXIT
    xvfb_start
    status=0
    "$@" || status=$?
    exit $status
fi
