# The game's version, said once for every build: the desktop project() takes it, and the
# Windows project reads it from here for the .exe's version resource and the release names.
set(GROTMERE_VERSION_MAJOR 1)
set(GROTMERE_VERSION_MINOR 0)
set(GROTMERE_VERSION_PATCH 0)
set(GROTMERE_VERSION ${GROTMERE_VERSION_MAJOR}.${GROTMERE_VERSION_MINOR}.${GROTMERE_VERSION_PATCH})
