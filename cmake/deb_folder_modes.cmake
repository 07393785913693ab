# Run by CPack after it has installed what goes into the package and before it packs it
# (CPACK_PRE_BUILD_SCRIPTS). CPack packs each folder with the mode it has in its staging
# folder, and it makes the top of that itself (usr/, which is the prefix and so no install
# step's to fix) with mkdir, whose mode the umask cuts: under umask 077 the .deb's folders
# would be private to root once installed. Every folder of the package is 755, as Debian's
# policy asks; the files already have the fixed modes the install gave them.
if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
    message(FATAL_ERROR "no staging folder to pack: '${CPACK_TEMPORARY_DIRECTORY}'")
endif()
file(CHMOD_RECURSE "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
