# Cross-compiling for Windows with Debian's mingw-w64 compilers, win32 thread
# model (g++-mingw-w64-i686-win32, g++-mingw-w64-x86-64-win32). Not used on
# its own: mingw-w64-i686.cmake and mingw-w64-x86_64.cmake name the target
# in MINGW_TRIPLET and include this file.
#
# Headers and libraries come only from the compiler's own Windows tree
# (/usr/<triplet>) and from whatever the caller adds to CMAKE_FIND_ROOT_PATH
# (the cross-built GLUT, for instance); programs run on the build machine.

if(NOT MINGW_TRIPLET)
    message(FATAL_ERROR "Use mingw-w64-i686.cmake or mingw-w64-x86_64.cmake as the toolchain file")
endif()

set(CMAKE_SYSTEM_NAME Windows)

# The "-win32" names are the win32 thread-model compilers; the unsuffixed
# names are alternatives that may point at the posix model instead, which
# would pull in a winpthread DLL.
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-win32)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-win32)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
