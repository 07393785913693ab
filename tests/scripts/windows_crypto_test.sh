#!/usr/bin/env bash
# The Windows random source is compiled on Windows only; build and link it with the
# mingw-w64 cross compiler so that it cannot rot unseen.
# Arguments: build folder, source folder, path of the grotmere binary.
set -euo pipefail
build="$1"
source="$2"
cxx=x86_64-w64-mingw32-g++
command -v "$cxx" >/dev/null || { echo "$cxx is missing"; exit 1; }

out="$build/windows_crypto_check"
mkdir -p "$out"
cat > "$out/seed_main.cpp" <<'CPP'
#include <cstdio>
#include "framework/util.h"
int main() {
    unsigned char buffer[16];
    std::printf("%u %zu\n", Util::random_seed(), Util::sysrandom(buffer, sizeof buffer));
}
CPP
"$cxx" -std=c++20 -Wall -Wextra -Wpedantic -Werror -I"$source" -c "$source/framework/util.cpp" -o "$out/util.o"
"$cxx" -std=c++20 -Wall -Wextra -Wpedantic -Werror -I"$source" -c "$out/seed_main.cpp" -o "$out/seed_main.o"
# Linking proves the CryptoAPI calls resolve against advapi32.
"$cxx" -static "$out/seed_main.o" "$out/util.o" -ladvapi32 -o "$out/seed.exe"
for call in CryptAcquireContextA CryptGenRandom CryptReleaseContext; do
    x86_64-w64-mingw32-nm "$out/util.o" | grep -q "U .*$call" || { echo "util.cpp does not call $call"; exit 1; }
done
echo "util.cpp builds for Windows with the CryptoAPI source"
