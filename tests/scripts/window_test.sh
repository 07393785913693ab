#!/usr/bin/env bash
# The real binary under Xvfb: one 512 x 480 window titled "Grotmere", and status 0 when
# asked to quit (SDL turns SIGTERM into a quit event).
# Arguments: build folder, source folder, path of the grotmere binary.
set -euo pipefail
build="$1"
binary="$3"

command -v Xvfb >/dev/null || { echo "Xvfb is missing"; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

source "$(dirname "$0")/xvfb.sh"
trap xvfb_stop EXIT
cd "$build"
export SDL_AUDIODRIVER=dummy
xvfb_start
bash -c '
    set -u
    "$0" 2>game.stderr.$$ &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^Grotmere$" | head -n 1)
    if [ -z "$window" ]; then
        echo "no window titled Grotmere appeared"; cat game.stderr.$$; kill -9 $pid; rm -f game.stderr.$$; exit 1
    fi
    # The window manager-less Xvfb reports the size SDL asked for.
    geometry=$(xdotool getwindowgeometry "$window" | sed -n "s/.*Geometry: //p")
    name=$(xdotool getwindowname "$window")
    kill -TERM $pid
    status=0
    wait $pid || status=$?
    rm -f game.stderr.$$
    echo "window \"$name\" $geometry, exit status $status"
    [ "$name" = "Grotmere" ] || { echo "wrong title"; exit 1; }
    [ "$geometry" = "512x480" ] || { echo "wrong size"; exit 1; }
    [ $status -eq 0 ] || { echo "non-zero exit on quit"; exit 1; }
' "$binary"
