# The game's version and its release date, said once for every build: the desktop project()
# takes the version, and the Windows project reads it from here for the .exe's version resource
# and the release names. The date goes into the AppStream release, the changelog and the
# manual, and dates the archives of a build made without git (cmake/source_date_epoch.cmake).
set(GROTMERE_VERSION_MAJOR 1)
set(GROTMERE_VERSION_MINOR 0)
set(GROTMERE_VERSION_PATCH 0)
set(GROTMERE_VERSION ${GROTMERE_VERSION_MAJOR}.${GROTMERE_VERSION_MINOR}.${GROTMERE_VERSION_PATCH})
set(GROTMERE_RELEASE_DATE 2026-12-15)
