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
# scenario runs alone, first. The rest run in two lanes side by side, never more than two
# browsers at once: the phone and its pads, the longest, in one; every other scenario, one
# after another, in the other (Node's runner takes its files in name order, so the lanes are
# set here). Each lane's report is shown whole when both are done.
ALONE=slow_link.test.mjs
LANE=touch_and_pads.test.mjs
TESTS="$SOURCE_DIR/web/tests"
REPORTS="$(mktemp -d)"
trap 'rm -rf "$REPORTS"' EXIT

status=0
node --test --test-reporter=spec "$TESTS/$ALONE" || status=1

others=()
for file in "$TESTS"/*.test.mjs; do
    case "$(basename "$file")" in "$ALONE" | "$LANE") ;; *) others+=("$file") ;; esac
done
node --test --test-reporter=spec "$TESTS/$LANE" >"$REPORTS/lane" 2>&1 &
lane=$!
node --test --test-reporter=spec --test-concurrency=1 "${others[@]}" >"$REPORTS/others" 2>&1 || status=1
wait "$lane" || status=1
cat "$REPORTS/lane" "$REPORTS/others"
exit "$status"
