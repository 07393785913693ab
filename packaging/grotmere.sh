#!/bin/sh
# The game reads content/ from its working directory, so start it from the data folder.
# Paths are found from this script's own place, so the install can be moved (DESTDIR, .deb).
set -e
bin=$(dirname "$(readlink -f "$0")")
prefix=$(dirname "$bin")
cd "$prefix/@GROTMERE_DATA_SUBDIR@"
exec "$prefix/@GROTMERE_LIBEXEC_SUBDIR@/grotmere" "$@"
