#!/usr/bin/env bash
# Reproducible builds: a second copy of the sources, in another folder with its build folder
# outside it, built later in another time zone, locale and a strict umask, gives the same bytes
# as the suite's build: the game, the .deb, the Windows zip and installer, and every file of the
# browser site. The suite's build packed again under a loose umask gives the same .deb too.
# A pair that differs is shown with diffoscope.
# Arguments: build folder, source folder, game binary.
#
# The suite's build is the first copy: its game and content as they are, its .deb packed from
# it, and its browser and Windows builds brought up to date (the suite's own tests built them;
# only packing runs again). The second copy is built from nothing, the game and its content
# without the tests and benchmarks. Both take SOURCE_DATE_EPOCH from the same sources; the
# first copy finds it on its own, as a build by hand does, the second is handed it, as a
# packager would, since its copy of the sources has no git history.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
BINARY=$3

LOG_PREFIX=reproducible_test
source "$SOURCE/cross/common.sh"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cache_value() {
    sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt"
}
# The sanitizers' build is no release: nothing to compare.
if [ "$(cache_value GROTMERE_SANITIZE)" = ON ]; then
    echo "SKIP: a sanitizer build"
    exit 77
fi
install_missing "${PACKAGE_TEST_PACKAGES[@]}"

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
started=$SECONDS

# The first copy's packages, dated by the sources' own commit; its .deb once more under another
# loose umask (002 lets the group write, 022 does not), which must not show in the package.
first_umask=$(umask)
(cd "$TMP" && cpack --config "$BUILD/CPackConfig.cmake" -B "$TMP/deb1" >/dev/null)
if [ "$first_umask" = 0002 ]; then loose_umask=0022; else loose_umask=0002; fi
(umask "$loose_umask" && cd "$TMP" && cpack --config "$BUILD/CPackConfig.cmake" -B "$TMP/deb-loose" >/dev/null)
"$SOURCE/windows/build.sh" "$BUILD/content" "$BUILD/windows" 2>"$TMP/windows1.log" ||
    { cat "$TMP/windows1.log" >&2; fail "the first Windows build failed"; }
bash "$SOURCE/web/build.sh" "$BUILD/content" "$BUILD/web/site" 2>"$TMP/web1.log" ||
    { cat "$TMP/web1.log" >&2; fail "the first browser build failed"; }
first_done=$SECONDS

# Another umask, time zone (UTC+14, written out so that no time zone data is needed) and
# locale than the first copy's, whatever those were; and later, which the clock shows. The
# umask is a strict one (root's on many hardened machines), under which every file and folder
# the second copy makes is private unless the build gives it its mode: the package's must not be.
if [ "$first_umask" = 0077 ]; then umask 0022; else umask 0077; fi
export TZ=KIR-14
if [ "${LC_ALL:-}" = C.UTF-8 ]; then export LC_ALL=POSIX; else export LC_ALL=C.UTF-8; fi

# The second copy: the sources as they stand (tracked and new files, not what git ignores),
# under another name and depth; the build folder beside them, not inside. Unpacked under the
# second copy's umask, as a clone made under it would be.
COPY=$TMP/another/folder/grotmere-copy
mkdir -p "$COPY/src" "$COPY/out"
if git -C "$SOURCE" rev-parse --show-toplevel >/dev/null 2>&1; then
    (cd "$SOURCE" && git ls-files -z --cached --others --exclude-standard |
        tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar --no-same-permissions -xf - -C "$COPY/src"
else
    (cd "$SOURCE" && tar --exclude='./build*' -cf - .) | tar --no-same-permissions -xf - -C "$COPY/src"
fi
SOURCE_DATE_EPOCH=$(cmake -P "$SOURCE/cmake/source_date_epoch.cmake")
export SOURCE_DATE_EPOCH

echo "second copy: umask $(umask), TZ=$TZ, LC_ALL=$LC_ALL, SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH, $(date)"
build_type=$(cache_value CMAKE_BUILD_TYPE)
harden=$(cache_value GROTMERE_HARDEN)
cmake -S "$COPY/src" -B "$COPY/out/build" -DCMAKE_BUILD_TYPE="${build_type:-RelWithDebInfo}" \
    -DGROTMERE_HARDEN="${harden:-ON}" -DGROTMERE_TESTS=OFF -DGROTMERE_BENCH=OFF \
    >"$TMP/configure2.log" || { cat "$TMP/configure2.log" >&2; fail "the second copy does not configure"; }
cmake --build "$COPY/out/build" -j"$JOBS" >"$TMP/build2.log" 2>&1 ||
    { tail -n 40 "$TMP/build2.log" >&2; fail "the second copy does not build"; }
desktop_done=$SECONDS
(cd "$TMP" && cpack --config "$COPY/out/build/CPackConfig.cmake" -B "$TMP/deb2" >/dev/null)
"$COPY/src/windows/build.sh" "$COPY/out/build/content" "$COPY/out/windows" 2>"$TMP/windows2.log" ||
    { cat "$TMP/windows2.log" >&2; fail "the second Windows build failed"; }
windows_done=$SECONDS
bash "$COPY/src/web/build.sh" "$COPY/out/build/content" "$COPY/out/web/site" 2>"$TMP/web2.log" ||
    { cat "$TMP/web2.log" >&2; fail "the second browser build failed"; }
second_done=$SECONDS

# compare <what> <first> <second>: the same bytes, or diffoscope's account of the difference.
differing=()
compare() {
    local what=$1 first=$2 second=$3
    [ -e "$first" ] || fail "no $what in the first copy: $first"
    [ -e "$second" ] || fail "no $what in the second copy: $second"
    if [ -d "$first" ]; then
        diff -r -q "$first" "$second" >/dev/null &&
            { echo "same: $what, $(find "$first" -type f | wc -l) files"; return 0; }
    else
        cmp -s "$first" "$second" && { echo "same: $what, sha256 $(sha256sum <"$first" | cut -d" " -f1)"; return 0; }
    fi
    echo "DIFFERENT: $what: $first and $second; diffoscope says:"
    timeout 300 diffoscope --no-progress --exclude-directory-metadata=yes --text - "$first" "$second" |
        head -n 400 || true
    differing+=("$what")
}

compare "the game" "$BINARY" "$COPY/out/build/grotmere"
deb1=$(ls "$TMP"/deb1/grotmere_*.deb)
compare "the .deb" "$deb1" "$(ls "$TMP"/deb2/grotmere_*.deb)"
compare "the .deb packed under umask $loose_umask" "$deb1" "$(ls "$TMP"/deb-loose/grotmere_*.deb)"
for first in "$BUILD"/windows/Grotmere-*.zip "$BUILD"/windows/Grotmere-*-setup.exe; do
    compare "the Windows $(basename "$first")" "$first" "$COPY/out/windows/$(basename "$first")"
done
compare "the browser site" "$BUILD/web/site" "$COPY/out/web/site"

echo "times: first copy's packing $((first_done - started)) s; second copy: desktop" \
    "$((desktop_done - first_done)) s, .deb and Windows $((windows_done - desktop_done)) s," \
    "browser $((second_done - windows_done)) s"
[ ${#differing[@]} -eq 0 ] || fail "built twice, these differ: ${differing[*]}"
echo "reproducible: the game, the .deb, the Windows zip and installer and the browser site"
