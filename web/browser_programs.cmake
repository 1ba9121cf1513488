# How the browser build (build-web.sh, with Emscripten) compiles and links
# its programs: the game, the browser tests' programs (web/tests) and the
# benchmark's (web/bench). Included by the top folder's CMakeLists.txt
# before any of them.

# Small before fast: the frame costs the program well under a millisecond.
add_compile_options(-Oz)
add_link_options(-Oz)

# brimblewick_web_program(TARGET [ASYNCIFY] [LINK_OPTIONS option...])
#
# Makes the executable TARGET a program of the browser build, as a page
# loads one: TARGET.js beside TARGET.wasm, linked for WebGL 1 only, with the
# run time ended by exit() so that the page learns the exit status, for the
# page only. Win32 keeps the lowest 64 KiB of the address space unmapped,
# which is what lets a resource or class name be either a string or a
# number below 65536 (MAKEINTRESOURCE, IS_INTRESOURCE); so does this memory
# layout, whose data would otherwise start at 1 KiB.
#
# ASYNCIFY is for a loop that sleeps in SwapBuffers until the next animation
# frame (a WinMain over win32_main, or a loop over win32_frame_wait): only
# the direct calls that lead there (main -> WinMain -> SwapBuffers) get
# Asyncify's instrumentation, which keeps the wasm small. A loop the browser
# drives (win32_browser_loop) needs none. LINK_OPTIONS come last.
function(brimblewick_web_program target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "ASYNCIFY" "" "LINK_OPTIONS")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "brimblewick_web_program: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    set(options -sENVIRONMENT=web -sEXIT_RUNTIME -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
        -sALLOW_MEMORY_GROWTH -sGLOBAL_BASE=65536 -sFILESYSTEM=0 -sMALLOC=emmalloc)
    if(arg_ASYNCIFY)
        list(APPEND options -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT
            "SHELL:-s ASYNCIFY_IMPORTS=['win32_dom_wait_for_frame']")
    endif()
    target_link_options(${target} PRIVATE ${options} ${arg_LINK_OPTIONS})
    set_target_properties(${target} PROPERTIES SUFFIX ".js")
endfunction()
