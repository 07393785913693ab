#!/usr/bin/env bash
# The real game in a virtual X display: the title shows, a key enters the cave, the player walks
# and inspects, and a quit request (SIGTERM, which SDL turns into a quit event) closes it with
# exit status 0. Usage: play_test.sh <build dir> <source dir> <grotmere binary>.
# With GROTMERE_SCREENSHOTS=<dir> it also waits for the story and keeps the screenshots there.
set -euo pipefail

build_dir=$1
binary=$(realpath "$3")
work=$(mktemp -d)
source "$(dirname "$0")/xvfb.sh"
trap 'xvfb_stop; rm -rf "$work"' EXIT

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
binary=$1
work=$2
shots=${GROTMERE_SCREENSHOTS:-}

fail() { echo "FAIL: $*" >&2; kill "$game" 2>/dev/null || true; exit 1; }
shot() { import -window root "$work/$1.png"; [ -z "$shots" ] || cp "$work/$1.png" "$shots/"; }
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" = "0" ]; }
press() { xdotool keydown "$1"; sleep "${2:-0.1}"; xdotool keyup "$1"; sleep 0.2; }

SDL_AUDIODRIVER=dummy "$binary" 2> "$work/stderr.txt" &
game=$!

window=""
for _ in $(seq 50); do
    window=$(xdotool search --name '^Grotmere$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || fail "no Grotmere window"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 1
shot title

if [ -n "$shots" ]; then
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
same title cave && fail "the screen did not change after a key on the title"

press Left 1.0
press Up 1.0
press Right 0.6
shot walked
same cave walked && fail "walking changed nothing on the screen"

press space
sleep 2.5
shot message
same walked message && fail "inspecting opened no message"
press space
press space

kill -0 "$game" 2>/dev/null || fail "the game has stopped by itself"
kill -TERM "$game"
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status after the quit request"
if grep -v -e '^Unable to load' -e '^Couldn.t load' -e '^ALSA' "$work/stderr.txt" | grep -q .; then
    echo "unexpected output on stderr:" >&2
    cat "$work/stderr.txt" >&2
    exit 1
fi
echo "PASS"
SESSION

cd "$build_dir"
xvfb_start
bash "$work/session.sh" "$binary" "$work"
