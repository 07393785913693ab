# The hardening Debian builds its packages with, on by default so that a plain cmake build,
# `cmake --install` and CPack all get it: fortified libc calls, a strong stack protector,
# position-independent executables, and full RELRO with immediate binding. Desktop only; the
# Windows build sets its own equivalents.
option(GROTMERE_HARDEN "Build with Debian's hardening flags" ON)
if(NOT GROTMERE_HARDEN)
    return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong)
# Fortification needs the optimiser (glibc warns without it), and the sanitizers check the same
# calls themselves: ASan does not see into the fortified variants, so they would hide from it.
if(NOT GROTMERE_SANITIZE)
    # -U first: some compilers (Ubuntu's) already define it, and a second definition warns.
    set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
    add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE>" "$<${optimised}:-D_FORTIFY_SOURCE=2>")
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
