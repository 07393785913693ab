#!/usr/bin/env bash
# The browser build, played in headless Chromium: builds the web folder from the desktop
# build's generated content, serves it on 127.0.0.1 and plays the scenarios of web/tests/ on
# Node's test runner (web/tests/helpers.mjs says how to run one alone).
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

# playwright-core only drives the browser; it is told never to fetch one of its own. It goes
# beside the site, where the scenarios look for it.
mkdir -p "$WEB_DIR/test"
cp "$SOURCE_DIR/web/package.json" "$SOURCE_DIR/web/package-lock.json" "$WEB_DIR/test/"
if ! cmp -s "$WEB_DIR/test/package-lock.json" "$WEB_DIR/test/node_modules/.installed-lock.json" 2>/dev/null; then
    (cd "$WEB_DIR/test" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)
    cp "$WEB_DIR/test/package-lock.json" "$WEB_DIR/test/node_modules/.installed-lock.json"
fi

rm -rf "$WEB_DIR/shots"
export GROTMERE_WEB_SITE="$WEB_DIR/site" GROTMERE_WEB_SHOTS="$WEB_DIR/shots"
export GROTMERE_CONTENT_TOOL="$BUILD_DIR/tools/make_content"

# The slow link's figures are the emulated link's as long as the machine keeps up: that
# scenario runs alone. The others share the machine two at a time (the hidden tab's minute away
# costs nothing while it waits), the longest first so that both finish about together; any
# scenario not named here comes after them.
ALONE=(slow_link.test.mjs)
LONGEST=(touch_and_pads.test.mjs hidden_tab.test.mjs offline_and_install.test.mjs)
named() {
    local name
    for name in "${ALONE[@]}" "${LONGEST[@]}"; do [ "$1" = "$name" ] && return 0; done
    return 1
}
together=()
for name in "${LONGEST[@]}"; do together+=("$SOURCE_DIR/web/tests/$name"); done
for file in "$SOURCE_DIR"/web/tests/*.test.mjs; do
    named "$(basename "$file")" || together+=("$file")
done
status=0
for name in "${ALONE[@]}"; do node --test --test-reporter=spec "$SOURCE_DIR/web/tests/$name" || status=1; done
node --test --test-reporter=spec --test-concurrency=2 "${together[@]}" || status=1
exit "$status"
