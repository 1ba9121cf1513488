# Makes the script the page loads, page.js: the page's scripts joined in
# the order page_files.txt lists them, so that the page fetches one script
# where it would fetch one a concern. The sources stay one a concern, for
# reading and for web.page_contract. Each source starts on a line of its
# own after a comment that names it. The page's scripts are strict
# ('use strict' first in each), which a directive keeps only at the start
# of a script: page.js starts with one, so that all of it is strict.
#
#   cmake -DOUTPUT=page.js -DSCRIPTS="a.js;b.js;..." -P page_script.cmake
foreach(variable OUTPUT SCRIPTS)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "page_script.cmake: ${variable} is not set")
    endif()
endforeach()

set(text "// The page's scripts, joined by the build (web/shell/page_script.cmake)\n// in the order web/shell/page_files.txt lists them.\n'use strict';\n")
foreach(script IN LISTS SCRIPTS)
    if(NOT EXISTS "${script}")
        message(FATAL_ERROR "page_script.cmake: ${script} is missing")
    endif()
    file(READ "${script}" body)
    get_filename_component(name "${script}" NAME)
    string(APPEND text "\n// ---- ${name}\n${body}")
    if(NOT body MATCHES "\n$")
        string(APPEND text "\n")
    endif()
endforeach()
file(WRITE "${OUTPUT}" "${text}")
