# Release quality: the desktop install and .deb, and the sanitizer build's needs.
include(${CMAKE_CURRENT_LIST_DIR}/install.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/sanitize.cmake)
