#!/usr/bin/env bash
# The desktop install and the .deb: what `cmake --install` and CPack put where, that the
# desktop entry and AppStream data validate, and that the installed launcher starts the game
# from any working directory with all of its content found.
# Arguments: build folder, source folder, game binary.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
BINARY=$3
source "$(dirname "$0")/game_session.sh"
game_in_xvfb "$@"

APP_ID=org.grotmere.Grotmere
# Every file the content tool writes.
CONTENT=($("$BUILD/tools/make_content" --list))
[ ${#CONTENT[@]} -gt 0 ] || fail "the content tool lists no files"

# check_tree <root> <prefix> <command folder>: the installed layout under root/prefix; the
# launcher is in bin/ for `cmake --install` and in Debian's games/ for the package.
check_tree() {
    local root=$1$2 commands=$3
    [ -x "$root/$commands/grotmere" ] || fail "no launcher at $2/$commands/grotmere"
    [ -x "$root/lib/games/grotmere/grotmere" ] || fail "no game binary at $2/lib/games/grotmere/grotmere"
    for f in "${CONTENT[@]}"; do
        cmp -s "$BUILD/content/$f" "$root/share/games/grotmere/content/$f" ||
            fail "content/$f not installed as built"
    done
    for f in man/man6/grotmere.6.gz doc/grotmere/copyright doc/grotmere/changelog.gz; do
        [ -f "$root/share/$f" ] || fail "no $2/share/$f"
    done
    local page
    page=$(LC_ALL=C man -l "$root/share/man/man6/grotmere.6.gz" 2>/dev/null) || fail "man cannot show the manual page"
    grep -q "grotmere - top-down cave exploration game" <<<"$page" || fail "the manual page does not render its NAME line"
    local desktop=$root/share/applications/$APP_ID.desktop
    local metainfo=$root/share/metainfo/$APP_ID.metainfo.xml
    [ -f "$desktop" ] || fail "no desktop entry"
    [ -f "$metainfo" ] || fail "no AppStream metainfo"
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"

    # The entry must start the installed command and name an icon that was installed; its
    # second action starts the same command asking for reduced motion.
    local exec icon action
    exec=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    [ -x "$root/$commands/$exec" ] || fail "the desktop entry runs '$exec', which is not installed in $commands/"
    action=$(sed -n '/^\[Desktop Action reduce-motion\]/,/^\[/s/^Exec=//p' "$desktop")
    [ "$action" = "$exec --reduce-motion" ] || fail "the reduced-motion action runs '$action'"
    grep -q '^Actions=.*reduce-motion;' "$desktop" || fail "the entry does not offer its reduced-motion action"
    grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $APP_ID.desktop"
    local found=0 png size
    for png in "$root"/share/icons/hicolor/*/apps/"$icon".png; do
        [ -f "$png" ] || continue
        # hicolor folders are named by size: a 48x48 folder must hold a 48x48 picture.
        size=$(identify -format '%wx%h' "$png")
        [ "$(basename "$(dirname "$(dirname "$png")")")" = "$size" ] ||
            fail "$png is $size, not the size of its folder"
        found=1
    done
    [ $found -eq 1 ] || fail "no hicolor icon '$icon' installed"
}

# run_launcher <launcher>: started from / it must find every picture and track it loads.
run_launcher() {
    BINARY=$1
    game_start /
    game_window
    game_wait_drawn  # the title picture is on screen, so its first frame has loaded everything
    game_close_cleanly
    ! grep -E "Unable to load|Couldn't load" "$GAME_ERR" || fail "the installed game misses its content"
}

# 1. cmake --install into a staging root, as a distribution would; under a strict umask (root's
# on many hardened machines), which must not make the folders it creates private, or nobody
# else could start the game. Only the launcher and the game are programs.
(umask 077 && DESTDIR="$GAME_TMP/stage" cmake --install "$BUILD" --prefix /usr >/dev/null)
wrong_modes=$(cd "$GAME_TMP" && find stage \( \( -type d ! -perm 755 \) -o \( -type f ! -perm 644 \
    ! -path stage/usr/bin/grotmere ! -path stage/usr/lib/games/grotmere/grotmere \) \) -printf '%m %p\n')
[ -z "$wrong_modes" ] || fail "cmake --install under umask 077 gave these modes:"$'\n'"$wrong_modes"
for program in stage/usr/bin/grotmere stage/usr/lib/games/grotmere/grotmere; do
    [ "$(stat -c %a "$GAME_TMP/$program")" = 755 ] || fail "$program is not 755 after an install under umask 077"
done
check_tree "$GAME_TMP/stage" /usr bin
[ ! -e "$GAME_TMP/stage/usr/games" ] || fail "cmake --install put a launcher in games/ as well"
run_launcher "$GAME_TMP/stage/usr/bin/grotmere"

# 2. The .deb: contents, dependencies, and the game started from the unpacked package.
(cd "$GAME_TMP" && cpack --config "$BUILD/CPackConfig.cmake" -B "$GAME_TMP/deb" >/dev/null)
deb=$(ls "$GAME_TMP"/deb/grotmere_*.deb)
listing=$(dpkg-deb -c "$deb")
for path in ./usr/games/grotmere ./usr/lib/games/grotmere/grotmere ./usr/share/games/grotmere/content/title.png \
            ./usr/share/applications/$APP_ID.desktop ./usr/share/metainfo/$APP_ID.metainfo.xml; do
    grep -q " $path\$" <<<"$listing" || fail "the .deb lacks $path"
done
! grep -q " ./usr/bin/" <<<"$listing" || fail "the .deb has a /usr/bin, which Debian's games section forbids"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0; do
    grep -q "$lib" <<<"$depends" || fail "the .deb does not depend on $lib (Depends: $depends)"
done
dpkg-deb -x "$deb" "$GAME_TMP/unpacked"
check_tree "$GAME_TMP/unpacked" /usr games
# Started as a player would, by its name on the PATH (Debian's includes /usr/games).
run_launcher "$(PATH=$GAME_TMP/unpacked/usr/games:$PATH command -v grotmere)"
echo "install and .deb: ok"
