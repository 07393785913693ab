#!/usr/bin/env bash
# Builds Grotmere for 64-bit Windows on Debian: a portable zip and an installer.
#
#   windows/build.sh [CONTENT_DIR [OUT_DIR]]
#
# CONTENT_DIR defaults to build/content (made by the desktop build, which also draws the icons
# in build/icons), OUT_DIR to build/windows. Writes OUT_DIR/Grotmere-<version>-windows-x64.zip
# (Grotmere/grotmere.exe, Grotmere/content/, Grotmere/README.txt) and
# OUT_DIR/Grotmere-<version>-setup.exe.
# SDL2, SDL2_image and SDL2_mixer are built once as static mingw-w64 libraries from Debian's
# source packages into a cache outside the source tree ($GROTMERE_WINDOWS_CACHE, default
# ~/.cache/grotmere-windows), keyed by their versions and the compiler's; the unpacked sources
# are shared with the web build.
set -euo pipefail

SOURCE_DIR="$(cd "$(dirname "$0")/.." && pwd)"
CONTENT_DIR="$(realpath -m "${1:-$SOURCE_DIR/build/content}")"
OUT_DIR="$(realpath -m "${2:-$SOURCE_DIR/build/windows}")"
ICON_DIR="$(dirname "$CONTENT_DIR")/icons"

LOG_PREFIX=windows/build.sh
# shellcheck source=../cross/common.sh
source "$SOURCE_DIR/cross/common.sh"
CACHE_DIR="${GROTMERE_WINDOWS_CACHE:-$cache_base/grotmere-windows}"
TOOLCHAIN="$SOURCE_DIR/windows/mingw-w64.cmake"

# build_library (cross/common.sh) configures the SDL family with the mingw-w64 toolchain file.
CONFIGURE=(cmake -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN")
TARGET_NAME=Windows

# The content tool draws the icon at every size Windows asks for; one .ico holds them all.
make_icon() {
    local sizes=() size
    for size in 16 32 48 64 128 256; do
        [ -f "$ICON_DIR/grotmere-$size.png" ] || { log "no icon $ICON_DIR/grotmere-$size.png: build the desktop game first"; exit 1; }
        sizes+=("$ICON_DIR/grotmere-$size.png")
    done
    mkdir -p "$BUILD"
    # The 256-pixel picture is kept as PNG inside the .ico, as Windows expects.
    icotool -c -o "$BUILD/grotmere.ico" "${sizes[@]:0:5}" -r "${sizes[5]}"
}

build_game() {
    require_content "$CONTENT_DIR"
    BUILD="$OUT_DIR/build"
    CCACHE="$(command -v ccache || true)"
    make_icon
    log "building the game"
    cmake -S "$SOURCE_DIR/windows" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DGROTMERE_SOURCE_DIR="$SOURCE_DIR" \
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
        -DGROTMERE_ICON="$BUILD/grotmere.ico" \
        ${CCACHE:+-DCMAKE_CXX_COMPILER_LAUNCHER="$CCACHE"} >/dev/null
    cmake --build "$BUILD" -j"$JOBS"
    VERSION="$(cat "$BUILD/version.txt")"
}

# The zip's one folder is what a player unpacks and runs.
package_zip() {
    local stage="$OUT_DIR/stage"
    rm -rf "$stage" && mkdir -p "$stage/Grotmere"
    cp "$BUILD/grotmere.exe" "$stage/Grotmere/"
    cp -r "$CONTENT_DIR" "$stage/Grotmere/content"
    # Notepad wants CRLF line ends.
    sed 's/$/\r/' "$BUILD/README.txt" >"$stage/Grotmere/README.txt"
    # The same bytes from any build: every file dated by the commit and given fixed
    # permissions (the zip and the installer keep both), the zip's entries in byte order, and
    # its DOS times (local times) taken in UTC; -X leaves out owners and extra time stamps.
    chmod -R u=rwX,go=rX "$stage"
    find "$stage" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
    ZIP="$OUT_DIR/Grotmere-$VERSION-windows-x64.zip"
    rm -f "$ZIP"
    (cd "$stage" && find Grotmere | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$ZIP")
    log "wrote $ZIP"
}

package_installer() {
    SETUP="$OUT_DIR/Grotmere-$VERSION-setup.exe"
    makensis -V2 -DVERSION="$VERSION" -DSTAGE="$OUT_DIR/stage/Grotmere" -DICON="$BUILD/grotmere.ico" \
        -DOUTFILE="$SETUP" "$SOURCE_DIR/windows/installer.nsi" >&2
    log "wrote $SETUP"
}

install_missing "${WINDOWS_BUILD_PACKAGES[@]}" "${CMAKE_PACKAGES[@]}" "${DPKG_DEV_PACKAGES[@]}"
# The time the zip and the installer give their files: the packager's, else the commit's.
SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(cmake -P "$SOURCE_DIR/cmake/source_date_epoch.cmake")}"
export SOURCE_DATE_EPOCH
build_sdl_family "mingw-$(x86_64-w64-mingw32-gcc -dumpversion)"
build_game
package_zip
package_installer
