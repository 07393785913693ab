# What the desktop, browser and Windows projects share: the language standard, the warnings
# and the game's sources. Each includes this after its project().
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

add_compile_options(-Wall -Wextra -Wpedantic)

# Sources are picked up by folder, so that a new unit needs no edit in any project.
# GROTMERE_CORE_SOURCES is everything but the entry point, GROTMERE_MAIN_SOURCE.
get_filename_component(_grotmere_root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
file(GLOB GROTMERE_CORE_SOURCES CONFIGURE_DEPENDS
    ${_grotmere_root}/framework/*.cpp
    ${_grotmere_root}/game/*.cpp)
set(GROTMERE_MAIN_SOURCE ${_grotmere_root}/game/main.cpp)
list(REMOVE_ITEM GROTMERE_CORE_SOURCES ${GROTMERE_MAIN_SOURCE})
