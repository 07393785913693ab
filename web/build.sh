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
# Without a home folder (some CI runners) the cache goes to /var/tmp, which survives reboots.
cache_base="${XDG_CACHE_HOME:-${HOME:+$HOME/.cache}}"
CACHE_DIR="${GROTMERE_WEB_CACHE:-${cache_base:-/var/tmp}/grotmere-web}"
JOBS=2  # the build machines are small and shared

# Debian's emscripten runs its tools under Node and needs Debian's own acorn module.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

log() { echo "web/build.sh: $*" >&2; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

APT_UPDATED=0
apt_update_once() {
    [ "$APT_UPDATED" -eq 1 ] && return 0
    as_root apt-get update
    APT_UPDATED=1
}

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    log "installing ${missing[*]}"
    apt_update_once
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# apt-get source needs a deb-src entry; add one for bookworm main when the machine has none.
ensure_deb_src() {
    if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return 0
    fi
    log "adding a deb-src entry for bookworm main"
    as_root tee /etc/apt/sources.list.d/grotmere-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    APT_UPDATED=0
    apt_update_once
}

# The version Debian would hand out for a source package, without the epoch.
source_version() {
    apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2; exit }' | sed 's/^[0-9]*://'
}

# Unpacks a Debian source package under $CACHE_DIR/src and prints its folder.
fetch_source() {
    local package="$1" version="$2"
    local dir="$CACHE_DIR/src/$package-$version"
    if [ ! -f "$dir/.unpacked" ]; then
        rm -rf "$dir.tmp" && mkdir -p "$dir.tmp"
        (cd "$dir.tmp" && apt-get source --only-source "$package=$version" >&2)
        local unpacked
        unpacked="$(find "$dir.tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
        rm -rf "$dir" && mv "$unpacked" "$dir" && rm -rf "$dir.tmp"
        touch "$dir/.unpacked"
    fi
    echo "$dir"
}

# Configures, builds and installs one CMake project of the SDL family into the prefix.
build_library() {
    local name="$1" source="$2"
    shift 2
    log "building $name for the browser"
    local build="$CACHE_DIR/build/$name"
    rm -rf "$build" && mkdir -p "$build"
    emcmake cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 || { cat "$build.log" >&2; return 1; }
    cmake --build "$build" -j"$JOBS" >>"$build.log" 2>&1 || { tail -n 60 "$build.log" >&2; return 1; }
    cmake --install "$build" >>"$build.log" 2>&1 || { tail -n 60 "$build.log" >&2; return 1; }
}

build_sdl_libraries() {
    ensure_deb_src
    local sdl image mixer
    for attempt in 1 2; do
        sdl="$(source_version libsdl2)"
        image="$(source_version libsdl2-image)"
        mixer="$(source_version libsdl2-mixer)"
        [ -n "$sdl" ] && [ -n "$image" ] && [ -n "$mixer" ] && break
        # The entry may be there while its package lists were never fetched.
        [ "$attempt" -eq 1 ] && apt_update_once
    done
    if [ -z "$sdl" ] || [ -z "$image" ] || [ -z "$mixer" ]; then
        log "cannot find the SDL source packages (apt-cache showsrc libsdl2 libsdl2-image libsdl2-mixer)"
        exit 1
    fi
    local emcc_version
    emcc_version="$(emcc -dumpversion)"
    PREFIX="$CACHE_DIR/sdl-$sdl-image-$image-mixer-$mixer-emcc-$emcc_version"
    [ -f "$PREFIX/.complete" ] && return 0

    rm -rf "$PREFIX"
    build_library SDL2 "$(fetch_source libsdl2 "$sdl")" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    # PNG through the bundled stb reader: no libpng or zlib to port.
    build_library SDL2_image "$(fetch_source libsdl2-image "$image")" \
        -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
    # Ogg Vorbis through the bundled stb_vorbis, which also honours the loop tags.
    build_library SDL2_mixer "$(fetch_source libsdl2-mixer "$mixer")" \
        -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
        -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF
    touch "$PREFIX/.complete"
}

build_game() {
    if [ ! -d "$CONTENT_DIR" ]; then
        log "no content folder at $CONTENT_DIR: build the desktop game first (./run.sh test) or name one"
        exit 1
    fi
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

install_missing emscripten cmake make dpkg-dev
build_sdl_libraries
build_game
