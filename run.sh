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

build() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j"$(nproc)"
}

case "${1:-}" in
    play)
        install_missing
        build
        cd build
        exec ./grotmere
        ;;
    test)
        install_missing
        build
        ctest --test-dir build --output-on-failure
        ;;
    *)
        echo "usage: $0 play|test" >&2
        exit 2
        ;;
esac
