# Desktop install and the .deb package.
#
#   <prefix>/bin/grotmere                      launcher: changes into the data folder, starts the game
#   <prefix>/lib/grotmere/grotmere             the game itself
#   <prefix>/share/grotmere/content/           pictures and music, read from the working directory
#   <prefix>/share/applications/, metainfo/    desktop entry and AppStream data
#   <prefix>/share/icons/hicolor/              the icons the content generator makes from the game's art
include(GNUInstallDirs)

set(GROTMERE_APP_ID org.grotmere.Grotmere)
# Relative to the prefix; the launcher finds both from its own place.
set(GROTMERE_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/grotmere)
set(GROTMERE_LIBEXEC_SUBDIR lib/grotmere)

configure_file(${PROJECT_SOURCE_DIR}/packaging/grotmere.sh
    ${CMAKE_BINARY_DIR}/packaging/grotmere @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${GROTMERE_APP_ID}.metainfo.xml
    ${CMAKE_BINARY_DIR}/packaging/${GROTMERE_APP_ID}.metainfo.xml @ONLY)

install(TARGETS grotmere RUNTIME DESTINATION ${GROTMERE_LIBEXEC_SUBDIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/grotmere DESTINATION ${CMAKE_INSTALL_BINDIR})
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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grotmere)
set(CPACK_PACKAGE_VENDOR "Grotmere developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Top-down cave exploration game")
set(CPACK_PACKAGE_DESCRIPTION
    "Walk down through five floors of a cave that reshapes itself with every earthquake, take\nthe Kestrillo Amulet from its chest on the deepest floor, and walk back out.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Grotmere developers <grotmere@localhost>")
# The run-time libraries (SDL2, SDL2_image, SDL2_mixer, the C++ library) from the binary's needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
