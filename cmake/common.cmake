# What the desktop, browser and Windows projects share: the language standard, the warnings
# and the game's sources. Each includes this after its project().
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

add_compile_options(-Wall -Wextra -Wpedantic)
# The tree builds without a warning from g++ and clang alike; a test run can make sure of it.
option(GROTMERE_WARNINGS_AS_ERRORS "Stop the build at any compiler warning" OFF)
if(GROTMERE_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()

# No folder of this machine in what is built (debug information, __FILE__), so that the same
# sources give the same bytes wherever they and the build folder lie: sources are named from
# the source folder ("./game/cave.cpp"; gdb started there finds them), the build folder is
# "build". GCC tries the last map first, which matters when the build folder is inside the
# sources. Every C++ compiler here (g++, mingw-w64, emcc) takes the option; windres does not.
get_filename_component(_grotmere_root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${_grotmere_root}=.>"
                    "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=build>")

# Sources are picked up by folder, so that a new unit needs no edit in any project.
# GROTMERE_CORE_SOURCES is everything but the entry point, GROTMERE_MAIN_SOURCE.
file(GLOB GROTMERE_CORE_SOURCES CONFIGURE_DEPENDS
    ${_grotmere_root}/framework/*.cpp
    ${_grotmere_root}/game/*.cpp)
set(GROTMERE_MAIN_SOURCE ${_grotmere_root}/game/main.cpp)
list(REMOVE_ITEM GROTMERE_CORE_SOURCES ${GROTMERE_MAIN_SOURCE})

# `grotmere --version` says the version every build is made as; only the unit that prints it
# is compiled with it, so that a new version rebuilds one file.
include(${CMAKE_CURRENT_LIST_DIR}/version.cmake)
set_source_files_properties(${_grotmere_root}/game/usage.cpp PROPERTIES
    COMPILE_DEFINITIONS "GROTMERE_VERSION_TEXT=\"${GROTMERE_VERSION}\"")
