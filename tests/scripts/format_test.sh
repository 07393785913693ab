#!/usr/bin/env bash
# Every C++ file of the tree is formatted as .clang-format says: a file that clang-format would
# change fails the test, named with the first place it would change. Only the sources count:
# in a git checkout the tracked files, so that build folders, generated code and a scratch
# file of one's own are left alone; in a tree without git (an unpacked tarball) the files
# outside the build folders and hidden folders.
# Arguments: build folder, source folder, game binary.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The style's output changes between clang-format releases; the tree is formatted with 14.
FORMAT=$(command -v clang-format-14 || command -v clang-format) ||
    fail "no clang-format (Debian package clang-format)"
"$FORMAT" --version | grep -q 'version 14\.' ||
    echo "warning: $("$FORMAT" --version) is not the clang-format 14 the tree is formatted with" >&2

cd "$SOURCE"
[ -f .clang-format ] || fail "no .clang-format in $SOURCE"
files=()
top=$(git rev-parse --show-toplevel 2>/dev/null || true)
if [ -n "$top" ] && [ "$(cd "$top" && pwd -P)" = "$(pwd -P)" ]; then
    # A file deleted but not yet committed is still listed: only those that are there.
    while IFS= read -r -d '' file; do
        [ -f "$file" ] && files+=("$file")
    done < <(git ls-files -z -- '*.cpp' '*.h')
else
    while IFS= read -r -d '' file; do
        files+=("${file#./}")
    done < <(find . \( -path ./build\* -o -path "./${BUILD#"$SOURCE"/}" -o -name '.*' ! -name . -o -name content \) \
        -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
fi
[ ${#files[@]} -gt 0 ] || fail "no C++ files found under $SOURCE"

# clang-format reports each place it would change as "file:line:col: error: ..." and goes on.
report=$("$FORMAT" --style=file --dry-run -Werror "${files[@]}" 2>&1) && status=0 || status=$?
if [ "$status" -ne 0 ]; then
    echo "$report" | head -n 40 >&2
    unformatted=$(echo "$report" | sed -nE 's/^([^:]+):[0-9]+:[0-9]+: error: .*/\1/p' | sort -u)
    [ -n "$unformatted" ] || fail "clang-format failed: $report"
    fail "not formatted (clang-format -i <file> formats it):
$unformatted"
fi
echo "${#files[@]} C++ files formatted as .clang-format says"
