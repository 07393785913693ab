#!/usr/bin/env bash
# Grotmere's two set-up commands:
#   ./run.sh play   install what is missing, build, and start the game
#   ./run.sh test   install what is missing, build, and run every test
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
    g++ cmake make pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libvorbis-dev libogg-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool imagemagick x11-utils
    g++-mingw-w64-x86-64 icoutils zip unzip nsis wine wine64 liblnk-utils
    desktop-file-utils appstream dpkg-dev file lintian man-db python3 time
    libtcod-dev
    openbox
)

# install_missing, shared with the cross builds.
LOG_PREFIX=run.sh
source cross/common.sh

# build <folder> [cmake options...]
build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$dir" -j"$(nproc)"
}

# The second configuration: the same suite with address and undefined-behaviour sanitizers
# and leak checking. The suppressions name only system libraries (dbus, X, GL drivers) that
# keep allocations alive until exit; a leak through the game's code is never suppressed.
# The install, package, browser and Windows tests are left out: they check packaging and the
# Emscripten and mingw-w64 builds, which the sanitizers do not change.
sanitized_tests() {
    build build-asan -DGROTMERE_SANITIZE=ON
    ASAN_OPTIONS=detect_leaks=1:strict_init_order=1 \
    LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp":print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir build-asan --output-on-failure -E "^script\.(install|lintian|web|windows)_test$"
}

case "${1:-}" in
    play)
        install_missing "${PACKAGES[@]}"
        build build
        cd build
        exec ./grotmere
        ;;
    test)
        install_missing "${PACKAGES[@]}"
        build build
        ctest --test-dir build --output-on-failure
        sanitized_tests
        ;;
    *)
        echo "usage: $0 play|test" >&2
        exit 2
        ;;
esac
