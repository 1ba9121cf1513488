# Run by CPack on the Windows ZIP, so that two builds of the same sources
# give the same bytes:
# - before packing (CPACK_PRE_BUILD_SCRIPTS), every staged file and folder is
#   dated SOURCE_DATE_EPOCH when that is set, so no entry carries a build time;
# - after packing (CPACK_POST_BUILD_SCRIPTS), the ZIP is written again by
#   Info-ZIP's zip with its entries sorted by name (CMake 3.25's CPack lists
#   them in the order the file system gives, which differs from one file
#   system to another), without the extra fields that would carry the
#   builder's user and group ids (-X), and with the entries' DOS times in
#   UTC, as they would otherwise be in the builder's time zone.
if(NOT CPACK_PACKAGE_FILES)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
            message(FATAL_ERROR
                "SOURCE_DATE_EPOCH must be seconds since 1970, not '$ENV{SOURCE_DATE_EPOCH}'")
        endif()
        file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
        execute_process(COMMAND touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH}
            ${CPACK_TEMPORARY_DIRECTORY} ${staged} COMMAND_ERROR_IS_FATAL ANY)
    endif()
    return()
endif()

find_program(ZIP_PROGRAM zip)
if(NOT ZIP_PROGRAM)
    message(FATAL_ERROR "zip, which writes the release ZIP, was not found (Debian package zip)")
endif()
# The ZIP holds the top-level folder's files, with no entries for folders.
get_filename_component(staging ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
file(GLOB_RECURSE entries RELATIVE ${staging} "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT entries)
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    file(REMOVE ${zip})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0
            ${ZIP_PROGRAM} -q -X -D ${zip} -- ${entries}
        WORKING_DIRECTORY ${staging} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
