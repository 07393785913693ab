# Desktop install and the .deb. Below the prefix (/usr for the package):
#
#   games/grotmere (.deb) or bin/grotmere      launcher: changes into the data folder, starts the game
#   lib/games/grotmere/grotmere                the game itself
#   share/games/grotmere/content/              pictures and music, read from the working directory
#   share/applications/, metainfo/             desktop entry and AppStream data
#   share/icons/hicolor/                       the icons the content generator makes from the game's art
#   share/man/man6/grotmere.6.gz               the manual page
#   share/doc/grotmere/                        copyright and changelog.gz
#
# Debian keeps games in /usr/games, which is on its default PATH but not on a user's
# ~/.local PATH; so the package puts the launcher there and `cmake --install` into bin/.
# The two copies are install components: `launcher` (the default install) and
# `debian-launcher`, which only CPack asks for.
include(GNUInstallDirs)
# Folders the install makes on its way get these whatever the umask (files and programs
# always get fixed ones), so the .deb is the same on any machine.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(GROTMERE_APP_ID org.grotmere.Grotmere)
set(GROTMERE_MAINTAINER "Grotmere developers <maintainers@grotmere.org>")
# Relative to the prefix; the launcher finds both from its own place, one folder below it.
set(GROTMERE_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/games/grotmere)
set(GROTMERE_LIBEXEC_SUBDIR lib/games/grotmere)
set(GROTMERE_DOC_SUBDIR ${CMAKE_INSTALL_DATADIR}/doc/grotmere)

# Debian's changelog dates are RFC 2822, weekday included (Zeller's congruence, 0 = Saturday).
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" _ ${GROTMERE_RELEASE_DATE})
set(GROTMERE_RELEASE_YEAR ${CMAKE_MATCH_1})
math(EXPR _year "${CMAKE_MATCH_1}")
math(EXPR _month "1${CMAKE_MATCH_2} - 100")  # "08" is not read as octal this way
math(EXPR _day "1${CMAKE_MATCH_3} - 100")
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR _index "${_month} - 1")
list(GET _months ${_index} _month_name)
if(_month LESS 3)
    math(EXPR _month "${_month} + 12")
    math(EXPR _year "${_year} - 1")
endif()
math(EXPR _weekday "(${_day} + 13 * (${_month} + 1) / 5 + ${_year} + ${_year} / 4 - ${_year} / 100 + ${_year} / 400) % 7")
set(_weekdays Sat Sun Mon Tue Wed Thu Fri)
list(GET _weekdays ${_weekday} _weekday_name)
set(GROTMERE_RELEASE_DATE_RFC2822 "${_weekday_name}, ${_day} ${_month_name} ${GROTMERE_RELEASE_YEAR} 12:00:00 +0000")

include(${PROJECT_SOURCE_DIR}/cmake/release_notes.cmake)
configure_file(${PROJECT_SOURCE_DIR}/packaging/grotmere.sh ${CMAKE_BINARY_DIR}/packaging/grotmere @ONLY)
foreach(file ${GROTMERE_APP_ID}.metainfo.xml grotmere.6 copyright changelog)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/${file} ${CMAKE_BINARY_DIR}/packaging/${file} @ONLY)
endforeach()

# Debian wants the manual and the changelog compressed at the highest level and without a
# time stamp in the gzip header, so that a rebuild gives the same bytes.
set(GROTMERE_GZIPPED)
foreach(file grotmere.6 changelog)
    set(gz ${CMAKE_BINARY_DIR}/packaging/${file}.gz)
    add_custom_command(OUTPUT ${gz}
        COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/packaging/${file} > ${gz}
        DEPENDS ${CMAKE_BINARY_DIR}/packaging/${file}
        VERBATIM)
    list(APPEND GROTMERE_GZIPPED ${gz})
endforeach()
add_custom_target(packaging_docs ALL DEPENDS ${GROTMERE_GZIPPED})

install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/grotmere DESTINATION ${CMAKE_INSTALL_BINDIR}
    COMPONENT launcher)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/grotmere DESTINATION games
    COMPONENT debian-launcher EXCLUDE_FROM_ALL)

install(TARGETS grotmere RUNTIME DESTINATION ${GROTMERE_LIBEXEC_SUBDIR})
# Not optional: a game without its pictures and music is not worth installing.
install(DIRECTORY ${CMAKE_BINARY_DIR}/content DESTINATION ${GROTMERE_DATA_SUBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${GROTMERE_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${GROTMERE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The content generator writes <build>/icons/grotmere-<size>.png; hicolor files them by size.
foreach(size 64 128)
    install(FILES ${CMAKE_BINARY_DIR}/icons/grotmere-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME grotmere.png)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/packaging/grotmere.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${GROTMERE_DOC_SUBDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grotmere)
set(CPACK_PACKAGE_VENDOR "Grotmere developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down cave exploration game")
# Debian shows the description on 80-column terminals: lines of at most 79 characters.
set(CPACK_PACKAGE_DESCRIPTION [[
Walk down through five floors of a cave that reshapes itself with every
earthquake, take the Kestrillo Amulet from its chest on the deepest floor,
and walk back out through the entrance. The deeper you go, the less you see.
Played with the keyboard or a game controller.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GROTMERE_MAINTAINER}")
# The run-time libraries (SDL2, SDL2_image, SDL2_mixer, the C++ library) from the binary's needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# One package of every component but the bin/ launcher.
get_cmake_property(GROTMERE_COMPONENTS COMPONENTS)
list(REMOVE_ITEM GROTMERE_COMPONENTS launcher)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL ${GROTMERE_COMPONENTS})
# CPack dates every file of the .deb with SOURCE_DATE_EPOCH when it is set. This file, which
# CPack reads when it packs (not when CMake configures), sets it from the commit unless the
# packager did: a `cpack` run by hand gives the same package as one run by a distribution.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackSourceDate.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT [[
include("@PROJECT_SOURCE_DIR@/cmake/source_date_epoch.cmake")
grotmere_source_date_epoch(epoch "@PROJECT_SOURCE_DIR@")
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
]] @ONLY)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_member_modes.cmake)
include(CPack)
