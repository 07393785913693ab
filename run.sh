#!/usr/bin/env bash
# Grotmere's two set-up commands:
#   ./run.sh play   install what the game needs, build the game alone, and start it
#   ./run.sh test   install what every test needs, build everything, and run every test
set -euo pipefail
cd "$(dirname "$0")"

# install_missing and the package lists, one list per purpose (cross/common.sh).
LOG_PREFIX=run.sh
source cross/common.sh

# configure <folder> [cmake options...]
configure() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# build <folder> [cmake options...]: configures and builds everything.
build() {
    configure "$@"
    cmake --build "$1" -j"$JOBS"
}

# The second configuration: the same suite built by the second compiler, clang, with address
# and undefined-behaviour sanitizers and leak checking; any clang warning stops it, so the code
# is proved portable at no extra build. The suppressions name only system libraries (dbus, X, GL
# drivers) that keep allocations alive until exit; a leak through the game's code is never
# suppressed. The install, package, browser and Windows tests are left out: they check
# packaging and the Emscripten and mingw-w64 builds, which the sanitizers do not change; so is
# the format check, which reads the sources and has already run.
sanitized_tests() {
    # CMake cannot change a configured folder's compiler: one an older run.sh made with g++
    # starts afresh.
    if [ -f build-asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' build-asan/CMakeCache.txt; then
        rm -rf build-asan
    fi
    build build-asan -DGROTMERE_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++ -DGROTMERE_WARNINGS_AS_ERRORS=ON
    ASAN_OPTIONS=detect_leaks=1:strict_init_order=1 \
    LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp":print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" -E "^script\.(install|lintian|web|windows|reproducible|format)_test$"
}

case "${1:-}" in
    play)
        install_missing "${GAME_PACKAGES[@]}"
        # Only the game and its content. A build/ that `./run.sh test` set up keeps its tests
        # configured (their packages are there); a new one is made without them.
        options=()
        [ -f build/CMakeCache.txt ] || options=(-DGROTMERE_TESTS=OFF -DGROTMERE_BENCH=OFF)
        configure build "${options[@]}"
        cmake --build build -j"$JOBS" --target grotmere content
        cd build
        exec ./grotmere
        ;;
    test)
        install_missing "${TEST_PACKAGES[@]}"
        build build -DGROTMERE_TESTS=ON -DGROTMERE_BENCH=ON
        ctest --test-dir build --output-on-failure --parallel "$(nproc)"
        sanitized_tests
        ;;
    *)
        echo "usage: $0 play|test" >&2
        exit 2
        ;;
esac
