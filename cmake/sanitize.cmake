# The sanitizer build only. Under Xvfb the game's GL comes from Mesa's software driver, which
# Mesa unloads when the game closes its display, before the leak check at exit: the driver's
# own bookkeeping, still pointed to from its globals, then looks leaked and has no module left
# to be suppressed by. Linking the driver keeps it loaded until the check is done.
if(GROTMERE_SANITIZE AND TARGET grotmere)
    find_file(GROTMERE_MESA_SOFTWARE_DRIVER swrast_dri.so
        PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib64/dri /usr/lib/dri NO_DEFAULT_PATH)
    if(GROTMERE_MESA_SOFTWARE_DRIVER)
        # The driver's soname (libgallium_dri.so here) is not a file of its own: give the loader
        # a link of that name. Mesa's later load by path then finds the same file already loaded.
        execute_process(COMMAND objdump -p ${GROTMERE_MESA_SOFTWARE_DRIVER}
            OUTPUT_VARIABLE dynamic_section ERROR_QUIET)
        string(REGEX MATCH "SONAME +([^\n ]+)" soname_line "${dynamic_section}")
        set(soname ${CMAKE_MATCH_1})
        if(NOT soname)
            get_filename_component(soname ${GROTMERE_MESA_SOFTWARE_DRIVER} NAME)
        endif()
        set(link_dir ${CMAKE_BINARY_DIR}/mesa)
        file(MAKE_DIRECTORY ${link_dir})
        file(CREATE_LINK ${GROTMERE_MESA_SOFTWARE_DRIVER} ${link_dir}/${soname} SYMBOLIC)
        # The tests load it too when they make a window on SDL's offscreen driver.
        foreach(target grotmere grotmere_tests)
            if(TARGET ${target})
                target_link_options(${target} PRIVATE
                    "SHELL:-Wl,--no-as-needed ${GROTMERE_MESA_SOFTWARE_DRIVER} -Wl,--as-needed" -Wl,-rpath,${link_dir})
            endif()
        endforeach()
    endif()
endif()

# SDL's offscreen driver, which the no-display tests start, reaches Mesa through EGL and unloads
# Mesa's EGL library before the check in the same way: keep it loaded in the tests too.
if(GROTMERE_SANITIZE AND TARGET grotmere_tests)
    find_file(GROTMERE_MESA_EGL libEGL_mesa.so.0
        PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} /usr/lib64 /usr/lib NO_DEFAULT_PATH)
    if(GROTMERE_MESA_EGL)
        # SHELL: keeps the flag pair whole; CMake would drop a repeated pair as a duplicate.
        target_link_options(grotmere_tests PRIVATE "SHELL:-Wl,--no-as-needed ${GROTMERE_MESA_EGL} -Wl,--as-needed")
    endif()
endif()
