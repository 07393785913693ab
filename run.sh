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
    g++-mingw-w64-x86-64
    desktop-file-utils appstream dpkg-dev file python3 time
    libtcod-dev
)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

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
# The install and browser tests are left out: they check packaging and the Emscripten build,
# which the sanitizers do not change.
sanitized_tests() {
    build build-asan -DGROTMERE_SANITIZE=ON
    ASAN_OPTIONS=detect_leaks=1:strict_init_order=1 \
    LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp":print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir build-asan --output-on-failure -E "^script\.(install|web)_test$"
}

case "${1:-}" in
    play)
        install_missing
        build build
        cd build
        exec ./grotmere
        ;;
    test)
        install_missing
        build build
        ctest --test-dir build --output-on-failure
        sanitized_tests
        ;;
    *)
        echo "usage: $0 play|test" >&2
        exit 2
        ;;
esac
