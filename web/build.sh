#!/usr/bin/env bash
# Builds Grotmere for the browser into a static folder (index.html and its page files,
# grotmere.js, grotmere.wasm, content/, icons/, a manifest and a service worker) that any static
# file server can host, with .gz and .br copies of its text and code for hosts that serve them.
#
#   web/build.sh [CONTENT_DIR [OUT_DIR]]
#
# CONTENT_DIR defaults to build/content (made by the desktop build), OUT_DIR to build/web/site.
# SDL2, SDL2_image and SDL2_mixer are built for Emscripten from Debian's source packages once,
# into a cache outside the source tree ($GROTMERE_WEB_CACHE, default ~/.cache/grotmere-web),
# keyed by their versions and the compiler's, so later builds only compile the game.
set -euo pipefail
# The same site in any locale: globs and lists in byte order.
export LC_ALL=C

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
# Only what the game uses, compiled for size: the phone downloads all of it before the title.
# No dummy, offscreen or disk drivers (the page always has its canvas and Web Audio), no
# virtual joysticks, PNG as the only picture format, Ogg Vorbis as the only music format.
SIZE_FLAGS=("-DCMAKE_C_FLAGS_RELEASE=-Os -DNDEBUG")
SDL_TARGET_OPTIONS=(-DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF -DSDL_DISKAUDIO=OFF -DSDL_VIRTUAL_JOYSTICK=OFF
                    "${SIZE_FLAGS[@]}")
SDL_IMAGE_TARGET_OPTIONS=(-DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_LBM=OFF
                          -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF
                          -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
                          "${SIZE_FLAGS[@]}")
SDL_MIXER_TARGET_OPTIONS=(-DSDL2MIXER_WAVE=OFF "${SIZE_FLAGS[@]}")

# The desktop build's content tool says which files there are and the screen's size.
CONTENT_TOOL="$(dirname "$CONTENT_DIR")/tools/make_content"
# The page starts with what the title needs, fetched beside the code; it fetches the rest
# after the title's first frame, in the order play needs it, and any other content file last.
TITLE_FILES=()
LATER_FILES=()
SCREEN=
read_content_facts() {
    [ -x "$CONTENT_TOOL" ] || { log "no content tool at $CONTENT_TOOL: build the desktop game first"; exit 1; }
    # Plain names, one a line: no spaces or wildcards to guard against.
    TITLE_FILES=($("$CONTENT_TOOL" --list title))
    LATER_FILES=($("$CONTENT_TOOL" --list later))
    SCREEN="$("$CONTENT_TOOL" --screen)"
}
# The home-screen icons the manifest and index.html name, drawn by the content tool.
ICON_DIR="$(dirname "$CONTENT_DIR")/icons"
WEB_ICONS=(grotmere-192.png grotmere-512.png grotmere-maskable-180.png grotmere-maskable-512.png)
PAGE_FILES=(index.html page.css page.js manifest.webmanifest)

listed() {
    local name="$1" entry
    shift
    for entry in "$@"; do [ "$entry" = "$name" ] && return 0; done
    return 1
}

# 'a', 'b', ... for the lists in boot.js.
js_list() {
    local out="" item
    for item in "$@"; do out+="${out:+, }'$item'"; done
    echo "$out"
}

# ['path', 'sha256-...'], ... for sw.js: each file of the site (under OUT_DIR) with the digest
# of its bytes in the form Subresource Integrity uses; index.html is the site's own './'.
integrity_list() {
    (cd "$OUT_DIR" && node -e '
        const { createHash } = require("crypto");
        const { readFileSync } = require("fs");
        console.log(process.argv.slice(1).map(file => {
            const digest = createHash("sha256").update(readFileSync(file)).digest("base64");
            return `[\x27${file === "index.html" ? "./" : file}\x27, \x27sha256-${digest}\x27]`;
        }).join(", "));' "$@")
}

# The site folder: the game, the page, the content, the icons, and boot.js, index.html and
# sw.js written with their lists. The worker's cache is named by a hash of every other file,
# so any change to the site makes a new one.
write_site() {
    local build="$1" later=("${LATER_FILES[@]}") file name
    for file in "$CONTENT_DIR"/*; do
        name="$(basename "$file")"
        listed "$name" "${TITLE_FILES[@]}" "${LATER_FILES[@]}" || later+=("$name")
    done
    rm -rf "$OUT_DIR/content" "$OUT_DIR/icons" "$OUT_DIR/grotmere.data"
    mkdir -p "$OUT_DIR/content" "$OUT_DIR/icons"
    cp "$build/grotmere.js" "$OUT_DIR/"
    optimise_wasm "$build/grotmere.wasm" "$OUT_DIR/grotmere.wasm"
    for name in "${PAGE_FILES[@]}"; do cp "$SOURCE_DIR/web/$name" "$OUT_DIR/"; done
    for name in "${TITLE_FILES[@]}" "${later[@]}"; do cp "$CONTENT_DIR/$name" "$OUT_DIR/content/"; done
    for name in "${WEB_ICONS[@]}"; do
        [ -f "$ICON_DIR/$name" ] || { log "no icon $ICON_DIR/$name: build the desktop game first"; exit 1; }
        cp "$ICON_DIR/$name" "$OUT_DIR/icons/"
    done
    # The bar on the page counts the bytes of the code and the title's files.
    local title_bytes=0
    for name in "${TITLE_FILES[@]}"; do title_bytes=$((title_bytes + $(stat -c %s "$OUT_DIR/content/$name"))); done
    local bytes="{ script: $(stat -c %s "$OUT_DIR/grotmere.js"), wasm: $(stat -c %s "$OUT_DIR/grotmere.wasm"), title: $title_bytes }"
    sed -e "s|'@TITLE@'|$(js_list "${TITLE_FILES[@]}")|" -e "s|'@LATER@'|$(js_list "${later[@]}")|" \
        -e "s|'@BYTES@'|$bytes|" "$SOURCE_DIR/web/boot.js" >"$OUT_DIR/boot.js"
    # The title's files are asked for with the page, before any script runs (see boot.js).
    local preload=""
    for name in "${TITLE_FILES[@]}"; do
        preload+="<link rel=\"preload\" href=\"content/$name\" as=\"fetch\" crossorigin>\n"
    done
    # The canvas is the game's screen; page.js reads its size from there.
    sed -e "s|<!-- @PRELOAD@ -->|${preload%\\n}|" -e "s|@SCREEN_WIDTH@|${SCREEN%x*}|g" -e "s|@SCREEN_HEIGHT@|${SCREEN#*x}|g" \
        "$SOURCE_DIR/web/index.html" >"$OUT_DIR/index.html"

    local files=(grotmere.js grotmere.wasm boot.js "${PAGE_FILES[@]}")
    for name in "${TITLE_FILES[@]}" "${later[@]}"; do files+=("content/$name"); done
    for name in "${WEB_ICONS[@]}"; do files+=("icons/$name"); done
    local hash
    hash="$(cd "$OUT_DIR" && sha256sum "${files[@]}" | sha256sum | cut -c1-16)"
    sed -e "s|@BUILD@|$hash|" -e "s|'@FILES@'|$(integrity_list "${files[@]}")|" "$SOURCE_DIR/web/sw.js" >"$OUT_DIR/sw.js"
}

# Binaryen's optimiser once more over the linked code, for size (emcc's link has run it with
# its own passes); kept only when it is smaller. Running it until nothing changes gains a few
# bytes more for several times the time.
optimise_wasm() {
    local in="$1" out="$2"
    wasm-opt -Oz "$in" -o "$out.opt"
    if [ "$(stat -c %s "$out.opt")" -lt "$(stat -c %s "$in")" ]; then
        log "wasm-opt: grotmere.wasm $(stat -c %s "$in") -> $(stat -c %s "$out.opt") bytes"
        mv "$out.opt" "$out"
    else
        rm "$out.opt"
        cp "$in" "$out"
    fi
}

# Copies for hosts that serve precompressed files (README says how): gzip's best beside every
# file of text or code, and brotli's where it is smaller still. The pictures and the music are
# compressed already. Neither tool stores a name or a time, so two builds give the same bytes.
compress_site() {
    local file
    find "$OUT_DIR" -type f \( -name '*.gz' -o -name '*.br' \) -delete
    find "$OUT_DIR" -type f \( -name '*.html' -o -name '*.css' -o -name '*.js' -o -name '*.wasm' \
        -o -name '*.webmanifest' \) -print0 | sort -z | while IFS= read -r -d '' file; do
        gzip -9 -n -c "$file" >"$file.gz"
        brotli -q 11 -c "$file" >"$file.br"
        [ "$(stat -c %s "$file.br")" -lt "$(stat -c %s "$file.gz")" ] || rm "$file.br"
    done
}

build_game() {
    require_content "$CONTENT_DIR"
    read_content_facts
    local build="$OUT_DIR.build"
    log "building the game"
    emcmake cmake -S "$SOURCE_DIR/web" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DGROTMERE_SOURCE_DIR="$SOURCE_DIR" -DGROTMERE_SDL_PREFIX="$PREFIX" >/dev/null
    cmake --build "$build" -j"$JOBS"

    mkdir -p "$OUT_DIR"
    write_site "$build"
    compress_site
    log "wrote $OUT_DIR"
}

install_missing "${WEB_BUILD_PACKAGES[@]}" "${CMAKE_PACKAGES[@]}" "${DPKG_DEV_PACKAGES[@]}"
build_sdl_family "emcc-$(emcc -dumpversion)"
build_game
