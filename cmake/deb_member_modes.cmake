# Run by CPack after it has written the .deb (CPACK_POST_BUILD_SCRIPTS). CPack gives the
# package's three ar members (debian-binary, control.tar.gz, data.tar.gz) the permissions of
# the files it made them from, so the umask of whoever packs shows in the package. Each
# member's mode field is set to rw-r--r-- in place; everything else, times included, is
# already fixed by SOURCE_DATE_EPOCH.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(mode_file ${package}.member-mode)
    file(WRITE ${mode_file} "100644  ")
    file(SIZE ${package} size)
    file(READ ${package} magic LIMIT 8)
    if(NOT magic STREQUAL "!<arch>\n")
        message(FATAL_ERROR "${package} is not an ar archive")
    endif()
    # A member's 60-byte header: name 16, time 12, owner 6, group 6, mode 8, size 10, "`\n";
    # its data follows, padded to an even length.
    set(at 8)
    while(at LESS size)
        file(READ ${package} header OFFSET ${at} LIMIT 60)
        string(SUBSTRING "${header}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        if(NOT member_size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${package}: no ar member header at byte ${at}")
        endif()
        math(EXPR mode_at "${at} + 40")
        execute_process(COMMAND dd of=${package} bs=1 seek=${mode_at} conv=notrunc status=none
            INPUT_FILE ${mode_file} COMMAND_ERROR_IS_FATAL ANY)
        math(EXPR at "${at} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
    file(REMOVE ${mode_file})
endforeach()
