# SOURCE_DATE_EPOCH: the one time that goes into what a build makes (the times of the files in
# the .deb, the Windows zip and installer), so that the same sources give the same bytes at any
# hour. In order: the environment's, when a packager sets it; the time of the commit the
# sources are at; the release date at noon UTC (the changelog's), for sources without git.
#
# The desktop project includes this for CPack; the cross builds and the release check run it
# as a script, which prints the number:  cmake -P cmake/source_date_epoch.cmake
include(${CMAKE_CURRENT_LIST_DIR}/version.cmake)

# grotmere_source_date_epoch(<variable> <source folder>)
function(grotmere_source_date_epoch out source)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(${out} $ENV{SOURCE_DATE_EPOCH} PARENT_SCOPE)
        return()
    endif()
    # Only the sources' own repository: a tarball unpacked inside another must not take its time.
    find_program(GROTMERE_GIT git)
    if(GROTMERE_GIT)
        execute_process(COMMAND ${GROTMERE_GIT} -C "${source}" rev-parse --show-toplevel
            OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
        if(NOT failed)
            file(REAL_PATH "${top}" top)
            file(REAL_PATH "${source}" source)
        endif()
        if(NOT failed AND top STREQUAL source)
            execute_process(COMMAND ${GROTMERE_GIT} -C "${source}" log -1 --format=%ct
                OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
            if(NOT failed AND time MATCHES "^[0-9]+$")
                set(${out} ${time} PARENT_SCOPE)
                return()
            endif()
        endif()
    endif()
    # Days since 1970-01-01 of a Gregorian date (the civil-from-days inverse, all in integers).
    string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" _ ${GROTMERE_RELEASE_DATE})
    math(EXPR month "1${CMAKE_MATCH_2} - 100")  # "08" is not read as octal this way
    math(EXPR day "1${CMAKE_MATCH_3} - 100")
    set(year ${CMAKE_MATCH_1})
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR time "(${era} * 146097 + ${day_of_era} - 719468) * 86400 + 12 * 3600")
    set(${out} ${time} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    get_filename_component(_root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
    grotmere_source_date_epoch(_epoch "${_root}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${_epoch})
endif()
