#!/usr/bin/env bash
# Builds Grotmere for the browser into a static folder (index.html, grotmere.js,
# grotmere.wasm, grotmere.data) that any static file server can host.
#
#   web/build.sh [CONTENT_DIR [OUT_DIR]]
#
# CONTENT_DIR defaults to build/content (made by the desktop build), OUT_DIR to build/web/site.
# SDL2, SDL2_image and SDL2_mixer are built for Emscripten from Debian's source packages once,
# into a cache outside the source tree ($GROTMERE_WEB_CACHE, default ~/.cache/grotmere-web),
# keyed by their versions and the compiler's, so later builds only compile the game.
set -euo pipefail

SOURCE_DIR="$(cd "$(dirname "$0")/.." && pwd)"
CONTENT_DIR="$(realpath -m "${1:-$SOURCE_DIR/build/content}")"
OUT_DIR="$(realpath -m "${2:-$SOURCE_DIR/build/web/site}")"

LOG_PREFIX=web/build.sh
# shellcheck source=../cross/common.sh
source "$SOURCE_DIR/cross/common.sh"
CACHE_DIR="${GROTMERE_WEB_CACHE:-$cache_base/grotmere-web}"

# Debian's emscripten runs its tools under Node and needs Debian's own acorn module.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# build_library (cross/common.sh) configures the SDL family with emcmake.
CONFIGURE=(emcmake cmake)
TARGET_NAME="the browser"

build_game() {
    require_content "$CONTENT_DIR"
    local build="$OUT_DIR.build"
    log "building the game"
    emcmake cmake -S "$SOURCE_DIR/web" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DGROTMERE_SOURCE_DIR="$SOURCE_DIR" -DGROTMERE_SDL_PREFIX="$PREFIX" \
        -DGROTMERE_CONTENT_DIR="$CONTENT_DIR" >/dev/null
    cmake --build "$build" -j"$JOBS"

    mkdir -p "$OUT_DIR"
    cp "$build/grotmere.js" "$build/grotmere.wasm" "$build/grotmere.data" "$OUT_DIR/"
    cp "$SOURCE_DIR/web/index.html" "$OUT_DIR/index.html"
    log "wrote $OUT_DIR"
}

install_missing "${WEB_BUILD_PACKAGES[@]}" "${CMAKE_PACKAGES[@]}" "${DPKG_DEV_PACKAGES[@]}"
build_sdl_family "emcc-$(emcc -dumpversion)"
build_game
