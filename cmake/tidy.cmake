# `cmake --build <folder> --target tidy`: clang-tidy with the tree's .clang-tidy over every
# source this folder compiles (the game, its tools, tests and benchmarks), read from the
# folder's compile_commands.json, one file per core. Any finding fails the target
# (.clang-tidy makes every warning an error). Without clang-tidy there is no such target.
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

find_program(GROTMERE_CLANG_TIDY NAMES clang-tidy-14 clang-tidy)
find_program(GROTMERE_RUN_CLANG_TIDY NAMES run-clang-tidy-14 run-clang-tidy)
if(GROTMERE_CLANG_TIDY AND GROTMERE_RUN_CLANG_TIDY)
    add_custom_target(tidy
        COMMAND ${GROTMERE_RUN_CLANG_TIDY} -quiet -clang-tidy-binary ${GROTMERE_CLANG_TIDY} -p ${CMAKE_BINARY_DIR}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        COMMENT "clang-tidy over every source of ${CMAKE_BINARY_DIR}/compile_commands.json"
        USES_TERMINAL
        VERBATIM)
endif()
