# Shared by run.sh, the cross builds (web/build.sh, windows/build.sh) and their tests: the
# Debian packages each purpose needs, installing them, Debian's SDL source packages and the
# cache folders they are kept in. Source it after defining LOG_PREFIX; it sets nothing else
# up on its own.

# Debian packages by purpose, each named once. `./run.sh play` installs GAME_PACKAGES only;
# `./run.sh test` installs every list (TEST_PACKAGES); the cross builds and tests install their
# own when run alone (after a desktop build, which brought GAME_PACKAGES).
CMAKE_PACKAGES=(cmake make)
# The game and its content tool (which encodes the music with libvorbisenc).
GAME_PACKAGES=(g++ "${CMAKE_PACKAGES[@]}" pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
    libvorbis-dev libogg-dev)
# Unit tests and benchmarks; libtcod is only the sight benchmark's yardstick, toml++ only the
# settings reader's.
UNIT_TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev libtcod-dev libtomlplusplus-dev)
# The real game on a private X server: its cookie, keys, screenshots, X events.
X_TEST_PACKAGES=(xvfb xauth xdotool imagemagick x11-utils python3 openbox)
# apt-get source (the cross builds' SDL), dpkg-shlibdeps (CPack) and dpkg-parsechangelog.
DPKG_DEV_PACKAGES=(dpkg-dev)
# The install and the .deb checked: validators, lintian, the manual page, and diffoscope,
# which shows what differs between two builds that should be the same.
PACKAGE_TEST_PACKAGES=("${DPKG_DEV_PACKAGES[@]}" desktop-file-utils appstream file lintian man-db time
    diffoscope-minimal)
WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64 icoutils zip nsis)
WINDOWS_TEST_PACKAGES=(wine wine64 unzip liblnk-utils binutils)
WEB_BUILD_PACKAGES=(emscripten binaryen brotli)
# The browser, and Node.js with npm to fetch and run the test's driver (playwright-core).
WEB_TEST_PACKAGES=(chromium nodejs npm)
# The second compiler, which builds the sanitized half of the tests (its sanitizer runtime is a
# package of its own), and the style tools: clang-format and clang-tidy.
CLANG_PACKAGES=(clang libclang-rt-dev clang-format clang-tidy)
# Every list above: what `./run.sh test` installs.
TEST_PACKAGES=("${GAME_PACKAGES[@]}" "${UNIT_TEST_PACKAGES[@]}" "${X_TEST_PACKAGES[@]}" "${PACKAGE_TEST_PACKAGES[@]}"
    "${WINDOWS_BUILD_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}" "${WEB_BUILD_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
    "${CLANG_PACKAGES[@]}")
# Packages that count as installed when their command is there, whoever brought it:
# NodeSource's nodejs carries npm inside it and cannot stand beside Debian's npm package.
declare -gA PACKAGE_COMMANDS=([nodejs]=node [npm]=npm)

# Build jobs: the whole machine.
JOBS=$(nproc)

# Without a home folder (some CI runners) the caches go to /var/tmp, which survives reboots.
cache_base="${XDG_CACHE_HOME:-${HOME:+$HOME/.cache}}"
cache_base="${cache_base:-/var/tmp}"
# The unpacked source packages are the same for every target; they live with the web cache,
# where they were first kept.
SOURCE_CACHE="${GROTMERE_SOURCE_CACHE:-${GROTMERE_WEB_CACHE:-$cache_base/grotmere-web}/src}"

log() { echo "$LOG_PREFIX: $*" >&2; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Another build on the machine may hold apt's lock for a while: wait for it rather than fail.
apt_retry() {
    local attempt
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        as_root "$@" && return 0
        [ "$attempt" -eq 10 ] && return 1
        log "apt-get failed (another install running?); trying again in 15 s"
        sleep 15
    done
}

APT_UPDATED=0
apt_update_once() {
    [ "$APT_UPDATED" -eq 1 ] && return 0
    apt_retry apt-get update
    APT_UPDATED=1
}

# command_stands_for <package>: the package's command (PACKAGE_COMMANDS) is on the PATH.
command_stands_for() {
    [ -n "${PACKAGE_COMMANDS[$1]:-}" ] && command -v "${PACKAGE_COMMANDS[$1]}" >/dev/null
}

install_missing() {
    local missing=()
    for p in "$@"; do
        command_stands_for "$p" && continue
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    log "installing ${missing[*]}"
    apt_update_once
    apt_retry env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# require_content <folder>: the cross builds pack the desktop build's generated content.
require_content() {
    if [ ! -d "$1" ]; then
        log "no content folder at $1: build the desktop game first (./run.sh play) or name one"
        exit 1
    fi
}

# apt-get source needs a deb-src entry; add one for bookworm main when the machine has none.
ensure_deb_src() {
    if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return 0
    fi
    log "adding a deb-src entry for bookworm main"
    as_root tee /etc/apt/sources.list.d/grotmere-deb-src.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    APT_UPDATED=0
    apt_update_once
}

# The version Debian would hand out for a source package, without the epoch.
source_version() {
    apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2; exit }' | sed 's/^[0-9]*://'
}

# Sets SDL_VERSION, IMAGE_VERSION and MIXER_VERSION to the versions of Debian's SDL2,
# SDL2_image and SDL2_mixer source packages, or exits.
sdl_source_versions() {
    ensure_deb_src
    local attempt
    for attempt in 1 2; do
        SDL_VERSION="$(source_version libsdl2)"
        IMAGE_VERSION="$(source_version libsdl2-image)"
        MIXER_VERSION="$(source_version libsdl2-mixer)"
        [ -n "$SDL_VERSION" ] && [ -n "$IMAGE_VERSION" ] && [ -n "$MIXER_VERSION" ] && return 0
        # The entry may be there while its package lists were never fetched.
        [ "$attempt" -eq 1 ] && apt_update_once
    done
    log "cannot find the SDL source packages (apt-cache showsrc libsdl2 libsdl2-image libsdl2-mixer)"
    exit 1
}

# Unpacks a Debian source package under $SOURCE_CACHE and prints its folder. Two builds may
# fetch at once (web and Windows): each unpacks into its own temporary folder and the first
# to finish puts it in place.
fetch_source() {
    local package="$1" version="$2"
    local dir="$SOURCE_CACHE/$package-$version"
    if [ ! -f "$dir/.unpacked" ]; then
        mkdir -p "$SOURCE_CACHE"
        local tmp unpacked
        tmp="$(mktemp -d "$dir.XXXXXX")"
        (cd "$tmp" && apt-get source --only-source "$package=$version" >&2)
        unpacked="$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
        touch "$unpacked/.unpacked"
        # A folder without the mark is a broken earlier attempt; one with it won the race.
        [ -d "$dir" ] && [ ! -f "$dir/.unpacked" ] && rm -rf "$dir"
        mv -T "$unpacked" "$dir" 2>/dev/null || true
        rm -rf "$tmp"
        [ -f "$dir/.unpacked" ] || { log "could not unpack $package $version"; exit 1; }
    fi
    echo "$dir"
}

# build_library <name> <source folder> [cmake options...]: configures, builds and installs one
# CMake project of the SDL family into $PREFIX, building in $CACHE_DIR/build/<name>. The
# target's configure command is the array CONFIGURE and its name for the log TARGET_NAME.
build_library() {
    local name="$1" source="$2"
    shift 2
    # A run that stopped half-way keeps the libraries it finished.
    [ -f "$PREFIX/.built-$name" ] && return 0
    log "building $name for $TARGET_NAME"
    local build="$CACHE_DIR/build/$(basename "$PREFIX")/$name"
    rm -rf "$build" && mkdir -p "$build"
    "${CONFIGURE[@]}" -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$SDL_PATH_FLAGS" \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 || { cat "$build.log" >&2; return 1; }
    cmake --build "$build" -j"$JOBS" >>"$build.log" 2>&1 || { tail -n 60 "$build.log" >&2; return 1; }
    cmake --install "$build" >>"$build.log" 2>&1 || { tail -n 60 "$build.log" >&2; return 1; }
    touch "$PREFIX/.built-$name"
}

# The SDL_image and SDL_mixer options both cross builds share: PNG through the bundled stb
# reader and Ogg Vorbis through the bundled stb_vorbis (which also honours the loop tags),
# so no libpng, zlib, libogg or libvorbis has to be ported.
SDL_IMAGE_OPTIONS=(
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF)
SDL_MIXER_OPTIONS=(
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF)

# SDL keeps some source paths (an error message names its file): they become the same short
# names on every machine, whoever's home folder holds the cache, so the builds are the same.
SDL_PATH_FLAGS="-ffile-prefix-map=$cache_base=cache"
case "$SOURCE_CACHE" in
    "$cache_base"/*) ;;
    *) SDL_PATH_FLAGS+=" -ffile-prefix-map=$SOURCE_CACHE=sdl-src" ;;
esac

# A target may leave out more of the family (the browser build keeps its download small):
# its own options for each library, which name the cache folder as well.
SDL_TARGET_OPTIONS=()
SDL_IMAGE_TARGET_OPTIONS=()
SDL_MIXER_TARGET_OPTIONS=()

# build_sdl_family <compiler key>: SDL2, SDL2_image and SDL2_mixer as static libraries into
# PREFIX, a folder of $CACHE_DIR named by their versions, the compiler's and any target
# options, unless an earlier run completed it.
build_sdl_family() {
    sdl_source_versions
    local options="${SDL_PATH_FLAGS}|${SDL_TARGET_OPTIONS[*]}|${SDL_IMAGE_TARGET_OPTIONS[*]}|${SDL_MIXER_TARGET_OPTIONS[*]}"
    local key="$1-options-$(echo "$options" | sha256sum | cut -c1-12)"
    PREFIX="$CACHE_DIR/sdl-$SDL_VERSION-image-$IMAGE_VERSION-mixer-$MIXER_VERSION-$key"
    [ -f "$PREFIX/.complete" ] && return 0

    local started=$SECONDS
    build_library SDL2 "$(fetch_source libsdl2 "$SDL_VERSION")" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF "${SDL_TARGET_OPTIONS[@]}"
    build_library SDL2_image "$(fetch_source libsdl2-image "$IMAGE_VERSION")" "${SDL_IMAGE_OPTIONS[@]}" \
        "${SDL_IMAGE_TARGET_OPTIONS[@]}"
    build_library SDL2_mixer "$(fetch_source libsdl2-mixer "$MIXER_VERSION")" "${SDL_MIXER_OPTIONS[@]}" \
        "${SDL_MIXER_TARGET_OPTIONS[@]}"
    touch "$PREFIX/.complete"
    log "built SDL2, SDL2_image and SDL2_mixer for $TARGET_NAME in $((SECONDS - started)) s"
}
