# Run by CPack on the Windows ZIP, so that two builds of the same sources
# give the same bytes:
# - before packing (CPACK_PRE_BUILD_SCRIPTS), every staged file and folder is
#   dated SOURCE_DATE_EPOCH when that is set, so no entry carries a build time;
# - after packing (CPACK_POST_BUILD_SCRIPTS), the ZIP is written again with
#   its entries sorted by name: CMake 3.25's CPack lists them in the order
#   the file system gives, which differs from one file system to another.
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

# The ZIP holds the top-level folder's files, not the folder itself.
get_filename_component(top ${CPACK_TEMPORARY_DIRECTORY} NAME)
get_filename_component(staging ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
file(GLOB_RECURSE entries RELATIVE ${staging} "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT entries)
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    file(REMOVE ${zip})
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip -- ${entries}
        WORKING_DIRECTORY ${staging} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
