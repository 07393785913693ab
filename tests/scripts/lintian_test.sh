#!/usr/bin/env bash
# The .deb to Debian's own standard: lintian, Debian's package checker, reports no error and
# no warning on it, and what lintian does not compare (the changelog against the package, the
# manual page's FILES against the package's files) agrees.
# Arguments: build folder, source folder, game binary.
#
# No lintian tag is excepted. Tags that could not apply to a package built here rather than
# by Debian's archive (a source package's, a .changes or .dsc file's, distribution names,
# bugs closed by an upload) come from checks that lintian does not run on a lone .deb; every
# check it does run on one applies to ours. Informational, pedantic and experimental tags
# are shown for the record and do not fail the test, with one exception: the binary is built
# with Debian's hardening flags (cmake/hardening.cmake), so no hardening-no-* note may appear.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Packed under a strict umask (root's on many hardened machines), which must not make the
# package's folders private: lintian checks every folder's mode.
(umask 077 && cd "$TMP" && cpack --config "$BUILD/CPackConfig.cmake" -B "$TMP/deb" >/dev/null)
deb=$(ls "$TMP"/deb/grotmere_*.deb)

# Lintian warns on stderr when run as root (a container's usual user); that is not a finding.
status=0
report=$(lintian --fail-on error,warning --display-info --pedantic --display-experimental "$deb" 2>&1) || status=$?
echo "$report"
[ $status -eq 0 ] || fail "lintian reports errors or warnings on $(basename "$deb")"
! grep -E 'hardening-no-' <<<"$report" || fail "the game is built without some of Debian's hardening"

dpkg-deb -x "$deb" "$TMP/root"

# The changelog is made from the project's version and maintainer: the package's must match.
gunzip -c "$TMP/root/usr/share/doc/grotmere/changelog.gz" >"$TMP/changelog"
for field in Version Maintainer; do
    value=$(dpkg-parsechangelog -l "$TMP/changelog" -S "$field")
    [ "$value" = "$(dpkg-deb -f "$deb" "$field")" ] || fail "the changelog's $field is not the package's: $value"
done

# Every path the manual page lists under FILES is in the package.
files=$(gunzip -c "$TMP/root/usr/share/man/man6/grotmere.6.gz" |
    sed -n '/^\.SH FILES/,/^\.SH /s/^\.I \(\/.*\)$/\1/p')
[ -n "$files" ] || fail "the manual page lists no files"
for path in $files; do
    [ -e "$TMP/root$path" ] || fail "the manual page lists $path, which the package lacks"
done
echo "lintian: clean"
