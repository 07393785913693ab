#!/usr/bin/env bash
# What the two set-up commands ask apt for, on a machine that has nothing installed: run.sh
# runs from a copy of itself with stand-ins on PATH for dpkg-query (every package "not
# installed"), apt-get and sudo (which record and install nothing), cmake and ctest (which
# record and build nothing), and a stand-in game in the copy's build/ folder. Nothing is
# installed, built or started for real.
#   `./run.sh play` asks for the game's needs and for nothing the tests or the cross builds
#   need, configures the build without tests and benchmarks, builds the game and its content
#   alone, and starts the game;
#   `./run.sh test` asks for what the tests need: every package list of cross/common.sh, whole.
# Arguments: build folder, source folder, game binary.
set -euo pipefail
SOURCE=$(cd "$2" && pwd)
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# stand_in <name> <body>: a command on the stand-ins' PATH that logs its arguments first.
mkdir "$TMP/bin"
stand_in() {
    printf '#!/usr/bin/env bash\necho "%s $*" >>"%s/calls.log"\n%s\n' "$1" "$TMP" "$2" >"$TMP/bin/$1"
    chmod +x "$TMP/bin/$1"
}
stand_in dpkg-query 'exit 1'
stand_in apt-get 'exit 0'
stand_in sudo 'exec "$@"'
stand_in cmake 'exit 0'
stand_in ctest 'exit 0'

# run_setup <command>: run.sh <command> in a fresh copy; the calls go to $TMP/calls.log.
run_setup() {
    local copy=$TMP/copy-$1
    mkdir -p "$copy/build"
    cp "$SOURCE/run.sh" "$copy/"
    cp -r "$SOURCE/cross" "$copy/"
    printf '#!/bin/sh\necho "game started in $PWD" >>"%s/calls.log"\n' "$TMP" >"$copy/build/grotmere"
    chmod +x "$copy/build/grotmere"
    : >"$TMP/calls.log"
    PATH="$TMP/bin:$PATH" "$copy/run.sh" "$1" >"$TMP/$1.out" 2>&1 ||
        fail "./run.sh $1 failed with the stand-ins: $(cat "$TMP/$1.out")"
    # One package a line, from every install request.
    sed -n 's/^apt-get .*install .*--no-install-recommends //p' "$TMP/calls.log" | tr ' ' '\n' | sed '/^$/d' |
        sort -u >"$TMP/$1.packages"
    [ -s "$TMP/$1.packages" ] || fail "./run.sh $1 asked apt for nothing: $(cat "$TMP/calls.log")"
    cp "$TMP/calls.log" "$TMP/$1.calls"
}

# asks <command> <pattern>: whether a package that <command> asked for matches the pattern.
asks() { grep -Eq "$2" "$TMP/$1.packages"; }
# asks_for <command> <package>: whether <command> asked for exactly that package.
asks_for() { grep -Fqx "$2" "$TMP/$1.packages"; }

run_setup play
# What the tests, the benchmarks and the cross builds need, and a player does not.
for pattern in '^wine' 'mingw-w64' '^nsis' '^emscripten' '^chromium' '^lintian' \
    'googletest|gtest|gmock' 'benchmark' 'libtcod' '^xvfb' '^imagemagick' '^icoutils' '^liblnk-utils' '^clang'; do
    ! asks play "$pattern" || fail "./run.sh play asks for $(grep -E "$pattern" "$TMP/play.packages" | tr '\n' ' ')"
done
# What building and running the game needs.
for package in g++ cmake make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libvorbis-dev; do
    asks_for play "$package" || fail "./run.sh play does not ask for $package"
done
grep -Eq '^cmake .*-DGROTMERE_TESTS=OFF' "$TMP/play.calls" && grep -Eq '^cmake .*-DGROTMERE_BENCH=OFF' "$TMP/play.calls" ||
    fail "./run.sh play configures tests or benchmarks: $(grep '^cmake' "$TMP/play.calls")"
grep -Eq '^cmake --build build .*--target grotmere content$' "$TMP/play.calls" ||
    fail "./run.sh play builds more than the game and its content: $(grep '^cmake --build' "$TMP/play.calls")"
grep -q '^game started in .*/copy-play/build$' "$TMP/play.calls" || fail "./run.sh play did not start the game in build/"
echo "play asks for: $(tr '\n' ' ' <"$TMP/play.packages")"

run_setup test
for package in g++ libsdl2-dev googletest libbenchmark-dev xvfb lintian g++-mingw-w64-x86-64 wine emscripten chromium \
    clang libclang-rt-dev clang-format clang-tidy; do
    asks_for test "$package" || fail "./run.sh test does not ask for $package"
done
# Every list, so that a list added for a new purpose cannot miss the set-up; a package whose
# command is already on the PATH is not asked for (cross/common.sh, PACKAGE_COMMANDS).
LOG_PREFIX=play_install_test
source "$SOURCE/cross/common.sh"
lists=$(compgen -A arrayvar | grep -E '^[A-Z_]+_PACKAGES$')
[ -n "$lists" ] || fail "cross/common.sh defines no package lists"
for list in $lists; do
    members="$list[@]"
    for package in "${!members}"; do
        command_stands_for "$package" || asks_for test "$package" ||
            fail "./run.sh test does not ask for $package of $list"
    done
done
grep -Eq '^cmake .*-DGROTMERE_TESTS=ON' "$TMP/test.calls" || fail "./run.sh test does not configure the tests"
grep -q '^ctest ' "$TMP/test.calls" || fail "./run.sh test runs no ctest"
echo "test asks for: $(tr '\n' ' ' <"$TMP/test.packages")"
