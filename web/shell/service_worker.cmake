# Makes the page's service worker from its template: the SHA-256 of each of
# the page's files, and a cache name made from all of them, so that any
# change to any file gives another cache.
#
#   cmake -DFOLDER=DIR -DTEMPLATE=service-worker.js.in -DFILES="NAME;..." \
#         -P service_worker.cmake
#
# FILES are the page's files in FOLDER; the service worker is written there
# as service-worker.js.
foreach(variable FOLDER TEMPLATE FILES)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "service_worker.cmake: ${variable} is not set")
    endif()
endforeach()

set(entries)
set(hashes)
foreach(name IN LISTS FILES)
    if(NOT EXISTS "${FOLDER}/${name}")
        message(FATAL_ERROR "service_worker.cmake: ${FOLDER}/${name} is missing")
    endif()
    file(SHA256 "${FOLDER}/${name}" hash)
    list(APPEND entries "\n  \"${name}\": \"${hash}\"")
    string(APPEND hashes "${name} ${hash}\n")
endforeach()
list(JOIN entries "," BRIMBLEWICK_FILES)
set(BRIMBLEWICK_FILES "{${BRIMBLEWICK_FILES}\n}")
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 build)
set(BRIMBLEWICK_CACHE "brimblewick-${build}")
configure_file("${TEMPLATE}" "${FOLDER}/service-worker.js" @ONLY)
