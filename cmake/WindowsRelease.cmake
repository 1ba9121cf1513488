# The Windows release of the game: the resources compiled into
# brimblewick.exe (file icon, version information, application manifest)
# and the ZIP that a Windows user downloads:
#
#   brimblewick-<version>-windows-<processor>/brimblewick.exe   (stripped)
#   brimblewick-<version>-windows-<processor>/README.txt
#   brimblewick-<version>-windows-<processor>/LICENSE.txt
#   brimblewick-<version>-windows-<processor>/LICENSE-freeglut.txt
#
#   cpack -G ZIP --config BUILD/CPackConfig.cmake
#
# <processor> is the target's CMAKE_SYSTEM_PROCESSOR (i686 or x86_64, from
# the toolchain file). Included at the end of the top-level CMakeLists.txt
# when building for Windows; build-windows.sh makes both ZIPs.

enable_language(RC)

set(BRIMBLEWICK_GLUT_LICENSE "" CACHE FILEPATH
    "freeglut's licence text (COPYING in its source tree), shipped beside the program")
if(NOT EXISTS "${BRIMBLEWICK_GLUT_LICENSE}")
    message(FATAL_ERROR "BRIMBLEWICK_GLUT_LICENSE must name freeglut's COPYING file "
        "(build-windows.sh passes the one of the source package it builds)")
endif()

if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
    set(BRIMBLEWICK_MANIFEST_ARCH x86)
    set(BRIMBLEWICK_WINDOWS_KIND 32-bit)
    set(BRIMBLEWICK_REQUIREMENT "Windows 7 or later, 32-bit or 64-bit")
elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    set(BRIMBLEWICK_MANIFEST_ARCH amd64)
    set(BRIMBLEWICK_WINDOWS_KIND 64-bit)
    set(BRIMBLEWICK_REQUIREMENT "64-bit Windows 7 or later")
else()
    message(FATAL_ERROR "No Windows release for the processor '${CMAKE_SYSTEM_PROCESSOR}'")
endif()

# The version, from project() alone: four numbers for the manifest and the
# VERSIONINFO block, the dotted string for its texts.
set(BRIMBLEWICK_VERSION4
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
# The copyright line of LICENSE.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE BRIMBLEWICK_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)

# The file icon: the SVG drawn at each size Windows asks for, 16 to 256
# pixels, as PNG images, which cmake/windows-icon.sh puts into one .ico
# (Windows reads PNG icon images since Vista).
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert, which draws the program's icon, was not found "
        "(Debian package librsvg2-bin)")
endif()
set(icon_svg ${PROJECT_SOURCE_DIR}/data/brimblewick.svg)
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/windows)
set(BRIMBLEWICK_ICO ${icon_dir}/brimblewick.ico)
set(icon_commands)
set(icon_images)
foreach(size 16 24 32 48 64 256)
    set(png ${icon_dir}/brimblewick-${size}.png)
    list(APPEND icon_commands
        COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${icon_svg})
    list(APPEND icon_images ${png})
endforeach()
add_custom_command(OUTPUT ${BRIMBLEWICK_ICO}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
    ${icon_commands}
    COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/windows-icon.sh ${BRIMBLEWICK_ICO} ${icon_images}
    DEPENDS ${icon_svg} ${PROJECT_SOURCE_DIR}/cmake/windows-icon.sh
    COMMENT "Drawing the program's icon at 16 to 256 pixels")

set(BRIMBLEWICK_MANIFEST ${icon_dir}/brimblewick.exe.manifest)
configure_file(data/windows/brimblewick.exe.manifest.in ${BRIMBLEWICK_MANIFEST} @ONLY)
configure_file(data/windows/brimblewick.rc.in ${icon_dir}/brimblewick.rc @ONLY)

# The resources go into the program as an object, so that nothing else links them.
add_library(brimblewick_resources OBJECT ${icon_dir}/brimblewick.rc)
set_source_files_properties(${icon_dir}/brimblewick.rc PROPERTIES
    OBJECT_DEPENDS "${BRIMBLEWICK_ICO};${BRIMBLEWICK_MANIFEST}")
target_link_libraries(brimblewick PRIVATE brimblewick_resources)

# The ZIP: the program, its README and the licences, as .txt files that
# Windows opens in Notepad, README with Windows line ends.
configure_file(data/windows/README.txt.in ${icon_dir}/README.txt @ONLY NEWLINE_STYLE CRLF)
install(TARGETS brimblewick RUNTIME DESTINATION .)
install(FILES ${icon_dir}/README.txt DESTINATION .)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${BRIMBLEWICK_GLUT_LICENSE} DESTINATION . RENAME LICENSE-freeglut.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME brimblewick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME brimblewick-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_STRIP_FILES ON)
# The same ZIP, byte for byte, from the same sources: fixed dates and order.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/reproducible-zip.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/reproducible-zip.cmake)
include(CPack)
