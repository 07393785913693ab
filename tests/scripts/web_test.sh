#!/usr/bin/env bash
# The browser build, played in headless Chromium: builds the web folder from the desktop
# build's generated content, serves it on 127.0.0.1 and checks the title, the cave, walking,
# the sound and the console, on a desktop and on an emulated phone with touch (web/test.mjs).
#   web_test.sh BUILD_DIR SOURCE_DIR GROTMERE_BINARY
set -euo pipefail

BUILD_DIR="$(realpath "$1")"
SOURCE_DIR="$(realpath "$2")"
WEB_DIR="$BUILD_DIR/web"

LOG_PREFIX=web_test
source "$SOURCE_DIR/cross/common.sh"

# What the browser check needs beyond the web build itself (web/build.sh installs that).
install_missing "${WEB_TEST_PACKAGES[@]}"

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
