#!/usr/bin/env bash
# Grotmere for Windows, cross-built here and played under Wine on Xvfb:
#   1. the zip, unpacked and started from another working folder, opens a 512 x 480 window
#      titled "Grotmere" that shows the title;
#   2. Return reaches the cave and holding an arrow key changes the picture again;
#   3. a close request ends the game with status 0;
#   4. the installer installs silently for the user, the installed game starts as its Start-menu
#      shortcut starts it and closes cleanly, and the uninstaller leaves nothing behind;
# and the .exe brings its own libraries, icon and version and takes its seed from the
# CryptoAPI; a fatal start-up line shows in a message box; --version and --help answer on
# their output without a window, --help naming the settings file in the user's AppData; a
# setting changed in one run (M: sound off) is in that file and read by the next.
# Screenshots of each step go to <build>/windows/shots/.
# Arguments: build folder (its content/ and icons/ are packed), source folder, game binary.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
BINARY=$3

LOG_PREFIX=windows_test
source "$SOURCE/cross/common.sh"
install_missing "${WINDOWS_TEST_PACKAGES[@]}" "${X_TEST_PACKAGES[@]}"
"$SOURCE/windows/build.sh" "$BUILD/content" "$BUILD/windows"
source "$SOURCE/tests/scripts/game_session.sh"
game_in_xvfb "$@"

OUT=$BUILD/windows
SHOTS=$OUT/shots
rm -rf "$SHOTS" && mkdir -p "$SHOTS"
VERSION=$(cat "$OUT/build/version.txt")
ZIP=$OUT/Grotmere-$VERSION-windows-x64.zip
SETUP=$OUT/Grotmere-$VERSION-setup.exe

# Wine's first start is slow, and a busy machine makes it slower: bounds, not expectations.
GAME_WAIT_SECONDS=${GAME_WAIT_SECONDS:-120}

# A fresh prefix of our own: nothing of the machine's Wine set-up is read or changed, and
# no menu entries land in the real home folder.
export WINEPREFIX=$GAME_TMP/prefix
export WINEDEBUG=-all
export WINEARCH=win64
# No Mono or Gecko (their install prompts would wait for a click), no desktop menu entries.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="
export HOME=$GAME_TMP/home
mkdir -p "$HOME"

stop_wine() { wineserver -k 2>/dev/null || true; }
trap 'stop_wine; game_cleanup' EXIT

# --- The release itself
[ -f "$ZIP" ] || fail "no $ZIP"
[ -f "$SETUP" ] || fail "no $SETUP"
unzip -q "$ZIP" -d "$GAME_TMP/unzipped"
GAME_DIR=$GAME_TMP/unzipped/Grotmere
for f in grotmere.exe README.txt content/title.png content/title.ogg; do
    [ -f "$GAME_DIR/$f" ] || fail "the zip holds no Grotmere/$f"
done
extra=$(cd "$GAME_TMP/unzipped" && find . -name '*.dll')
[ -z "$extra" ] || fail "DLLs beside the game: $extra"
# Every DLL the .exe needs is one Windows has: the C and C++ run-times and SDL are inside.
# (Whole outputs in variables: grep -q on a pipe would stop the writer half-way.)
headers=$(x86_64-w64-mingw32-objdump -p "$GAME_DIR/grotmere.exe")
imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
for dll in $imports; do
    case $dll in
        kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | shell32.dll | ole32.dll | oleaut32.dll | \
            imm32.dll | version.dll | winmm.dll | setupapi.dll | cfgmgr32.dll | msvcrt.dll | api-ms-win-*) ;;
        *) fail "grotmere.exe needs $dll, which Windows does not bring" ;;
    esac
done
# Windows' hardening, as the linker was asked for it: ASLR anywhere in the 64-bit space
# (DYNAMIC_BASE, with the relocations it needs, and HIGH_ENTROPY_VA) and DEP (NX_COMPAT).
characteristics=$(sed -n 's/^DllCharacteristics\s*\([0-9a-fA-F]*\).*/\1/p' <<<"$headers")
[ -n "$characteristics" ] || fail "objdump shows no DllCharacteristics for grotmere.exe"
for flag in 0x20:HIGH_ENTROPY_VA 0x40:DYNAMIC_BASE 0x100:NX_COMPAT; do
    (( 0x$characteristics & ${flag%%:*} )) || fail "grotmere.exe is not ${flag#*:} (DllCharacteristics 0x$characteristics)"
done
sections=$(x86_64-w64-mingw32-objdump -h "$GAME_DIR/grotmere.exe")
grep -q ' \.reloc ' <<<"$sections" || fail "grotmere.exe has no relocations, so ASLR cannot move it"
# The seed comes from the CryptoAPI, as on Windows it must.
for call in CryptAcquireContextA CryptGenRandom CryptReleaseContext; do
    grep -q "\b$call\b" <<<"$headers" || fail "grotmere.exe does not import $call"
done
# The icon and the version information are resources of the .exe.
wrestool -l "$GAME_DIR/grotmere.exe" | grep -c 'type=14' >/dev/null || fail "grotmere.exe carries no icon group"
texts=$(strings -el "$GAME_DIR/grotmere.exe")
grep -qx "$VERSION" <<<"$texts" || fail "grotmere.exe carries no version $VERSION"
grep -qx "Grotmere" <<<"$texts" || fail "grotmere.exe names no product"

echo "preparing a Wine prefix"
wineboot -i >/dev/null 2>&1 || fail "wineboot could not make a prefix"
wineserver -w

# Until two pictures a short while apart are the same (the fade into the cave is over).
wait_still() {
    local deadline=$((SECONDS + 20)) last now
    last=$(game_screenshot_sum)
    while [ $SECONDS -lt $deadline ]; do
        sleep 0.5
        now=$(game_screenshot_sum)
        [ "$now" = "$last" ] && return 0
        last=$now
    done
}

# --- 1. The unpacked game from another working folder
mkdir "$GAME_TMP/elsewhere"
game_start "$GAME_TMP/elsewhere" wine "$GAME_DIR/grotmere.exe"
game_window Grotmere
geometry=$(xdotool getwindowgeometry "$GAME_WINDOW" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "512x480" ] || fail "the window is $geometry, not 512x480"
game_wait_title "$SHOTS/1-title.png"
# The window's icon (SDL takes the .exe's first icon) is the content tool's, pixel for pixel.
xprop -id "$GAME_WINDOW" -notype -f _NET_WM_ICON 32c ' = $0+\n' _NET_WM_ICON >"$GAME_TMP/icon.txt"
convert "$BUILD/icons/grotmere-32.png" -depth 8 rgba:"$GAME_TMP/icon.rgba"
python3 - "$GAME_TMP/icon.txt" "$GAME_TMP/icon.rgba" <<'PY' || fail "the window's icon is not the game's 32-pixel icon"
import sys
values = [int(v) for v in open(sys.argv[1]).read().split("=", 1)[1].replace(",", " ").split()]
png = open(sys.argv[2], "rb").read()
width, height, argb = values[0], values[1], values[2:]
if (width, height) != (32, 32):
    sys.exit(f"the window's first icon is {width} x {height}")
for i in range(32 * 32):
    r, g, b, a = png[4 * i:4 * i + 4]
    # Fully transparent pixels have no colour to compare.
    if (a or argb[i] >> 24) and argb[i] != (a << 24 | r << 16 | g << 8 | b):
        sys.exit(f"pixel {i % 32},{i // 32} differs")
PY
echo "1. title drawn in a 512x480 window with the game's icon"

# --- 2. Into the cave, and walking
title=$(game_screenshot_sum)
game_key Return
game_wait_changed "$title"
wait_still
game_shot "$SHOTS/2-cave.png"
cave=$(game_screenshot_sum)
# Up, away from the entrance on the room's bottom edge, is the way into every cave. The first
# change may be the explorer turning; held on, the key walks on.
xdotool keydown Up
game_wait_changed "$cave"
game_wait_changed "$(game_screenshot_sum)"
xdotool keyup Up
game_shot "$SHOTS/3-walked.png"
echo "2. Return reached the cave; holding Up walked"

# --- 3. A close request
game_close
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after a close request"
echo "3. closed with status 0"

# --- The command line: answers without a window, in the output they were sent to
out=$(cd "$GAME_TMP/elsewhere" && wine "$GAME_DIR/grotmere.exe" --version 2>/dev/null | tr -d '\r') ||
    fail "--version did not exit with status 0"
[ "$out" = "Grotmere $VERSION" ] || fail "--version printed '$out'"
(cd "$GAME_TMP/elsewhere" && wine "$GAME_DIR/grotmere.exe" --help 2>/dev/null | tr -d '\r') >"$GAME_TMP/help.txt" ||
    fail "--help did not exit with status 0"
grep -q -- '--seed N' "$GAME_TMP/help.txt" || fail "--help does not list --seed: $(head -c 300 "$GAME_TMP/help.txt")"
# SDL's per-user folder on Windows: %APPDATA%\grotmere.
settings_file=$(sed -n 's/^  \([A-Z]:\\.*settings\.toml\)$/\1/p' "$GAME_TMP/help.txt")
case $settings_file in
    *\\AppData\\Roaming\\grotmere\\settings.toml) ;;
    *) fail "--help names no settings file in AppData\\Roaming\\grotmere: '$settings_file'" ;;
esac
settings_file=$(winepath -u "$settings_file")
[ ! -e "$settings_file" ] || fail "--help or --version wrote $settings_file"
echo "--version and --help answered; the settings file is $(winepath -w "$settings_file" 2>/dev/null)"

# --- A setting kept from one run to the next: M turns the sound off and the file says so;
# the next run starts with it off, so M turns it back on.
sound_after_m() {
    game_start "$GAME_TMP/elsewhere" wine "$GAME_DIR/grotmere.exe"
    game_window Grotmere
    game_wait_title
    game_key m
    local deadline=$((SECONDS + GAME_WAIT_SECONDS))
    until grep -qx "sound = $1" "$settings_file" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "after M the settings file does not say sound = $1: $(cat "$settings_file" 2>&1 | head -c 300)"
        sleep 0.2
    done
    game_close
    [ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after a close request"
}
sound_after_m false
sound_after_m true
! grep -q 'settings' "$GAME_ERR" || fail "the game complained about its settings: $(grep settings "$GAME_ERR" | head -c 300)"
echo "the sound switched off in one run was off at the start of the next"

# --- 4. Installer, shortcut, uninstaller
wine "$SETUP" /S >/dev/null 2>&1 || fail "the silent install failed"
wineserver -w
install_dir=$(winepath -u 'C:\users' 2>/dev/null)
install_dir=$(find "$install_dir" -path '*/AppData/Local/Programs/Grotmere' -type d | head -n 1)
[ -n "$install_dir" ] && [ -f "$install_dir/grotmere.exe" ] && [ -f "$install_dir/content/title.png" ] ||
    fail "the installer put no game under AppData/Local/Programs/Grotmere"
shortcut=$(find "$(winepath -u 'C:\users')" -name Grotmere.lnk -path '*/Start Menu/Programs/*' | head -n 1)
[ -n "$shortcut" ] || fail "the installer made no Start-menu shortcut"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Grotmere' /v UninstallString 2>/dev/null |
    grep -q 'uninstall.exe' || fail "no uninstaller listed in Apps"
# The shortcut's target and working folder, as Explorer would use them.
target=$(lnkinfo "$shortcut" | sed -n 's/^\s*Local path\s*:\s*//p' | tr -d '\r')
workdir=$(lnkinfo "$shortcut" | sed -n 's/^\s*Working directory\s*:\s*//p' | tr -d '\r')
[ "$(winepath -u "$target")" = "$install_dir/grotmere.exe" ] || fail "the shortcut points at '$target'"
[ "$(winepath -u "$workdir")" = "$install_dir" ] || fail "the shortcut's working folder is '$workdir'"
# The second shortcut: the same game in the same folder, asking for reduced motion.
still=$(find "$(dirname "$shortcut")" -maxdepth 1 -name 'Grotmere (reduced motion).lnk' | head -n 1)
[ -n "$still" ] || fail "the installer made no reduced-motion shortcut beside the first"
[ "$(lnkinfo "$still" | sed -n 's/^\s*Local path\s*:\s*//p' | tr -d '\r')" = "$target" ] ||
    fail "the reduced-motion shortcut starts another program"
[ "$(lnkinfo "$still" | sed -n 's/^\s*Working directory\s*:\s*//p' | tr -d '\r')" = "$workdir" ] ||
    fail "the reduced-motion shortcut starts in another folder"
arguments=$(lnkinfo "$still" | sed -n 's/^\s*Command line arguments\s*:\s*//p' | tr -d '\r')
[ "$arguments" = "--reduce-motion" ] || fail "the reduced-motion shortcut passes '$arguments'"
arguments=$(lnkinfo "$shortcut" | sed -n 's/^\s*Command line arguments\s*:\s*//p' | tr -d '\r')
[ -z "$arguments" ] || fail "the plain shortcut passes '$arguments'"
game_start "$(winepath -u "$workdir")" wine "$(winepath -u "$target")"
game_window Grotmere
game_wait_title "$SHOTS/4-installed.png"
game_close
[ "$GAME_STATUS" -eq 0 ] || fail "the installed game's exit status was $GAME_STATUS"
wine "$install_dir/uninstall.exe" /S >/dev/null 2>&1 || fail "the silent uninstall failed"
# The uninstaller hands over to a copy of itself in the temporary folder and returns at once.
deadline=$((SECONDS + GAME_WAIT_SECONDS))
while [ -e "$install_dir" ] || [ -e "$shortcut" ] || [ -e "$still" ]; do
    [ $SECONDS -lt $deadline ] || fail "left behind: $(ls -d "$install_dir" "$shortcut" "$still" 2>/dev/null | tr '\n' ' ')"
    sleep 0.2
done
wineserver -w
! wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Grotmere' >/dev/null 2>&1 ||
    fail "the uninstaller is still listed in Apps"
echo "4. installed with both shortcuts, started through the first one's target and folder, closed, uninstalled"

# --- A fatal start-up line reaches a player who has no console
SDL_VIDEODRIVER=nonexistent game_start "$GAME_TMP/elsewhere" wine "$GAME_DIR/grotmere.exe"
game_window Grotmere
game_shot "$SHOTS/5-fatal.png"
game_key Return
game_wait_exit "of dismissing the message box"
[ "$GAME_STATUS" -eq 1 ] || fail "exit status $GAME_STATUS after a fatal start-up line"
echo "5. a fatal start-up line showed in a message box and the game ended with status 1"
