#!/usr/bin/env bash
# The browser build, played in headless Chromium: builds the web folder from the desktop
# build's generated content, serves it on 127.0.0.1 and checks the title, the cave, walking,
# the sound and the console, on a desktop and on an emulated phone with touch (web/test.mjs).
#   web_test.sh BUILD_DIR SOURCE_DIR GROTMERE_BINARY
set -euo pipefail

BUILD_DIR="$(realpath "$1")"
SOURCE_DIR="$(realpath "$2")"
WEB_DIR="$BUILD_DIR/web"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# What the browser check needs beyond the web build itself (web/build.sh installs that).
missing=()
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
[ -x /usr/bin/chromium ] || missing+=(chromium)
if [ ${#missing[@]} -gt 0 ]; then
    echo "web_test: installing ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

bash "$SOURCE_DIR/web/build.sh" "$BUILD_DIR/content" "$WEB_DIR/site"

# playwright-core only drives the browser; it is told never to fetch one of its own.
mkdir -p "$WEB_DIR/test"
cp "$SOURCE_DIR/web/test.mjs" "$SOURCE_DIR/web/package.json" "$SOURCE_DIR/web/package-lock.json" "$WEB_DIR/test/"
if ! cmp -s "$WEB_DIR/test/package-lock.json" "$WEB_DIR/test/node_modules/.installed-lock.json" 2>/dev/null; then
    (cd "$WEB_DIR/test" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)
    cp "$WEB_DIR/test/package-lock.json" "$WEB_DIR/test/node_modules/.installed-lock.json"
fi

rm -rf "$WEB_DIR/shots"
cd "$WEB_DIR/test"
node test.mjs "$WEB_DIR/site" "$WEB_DIR/shots"
