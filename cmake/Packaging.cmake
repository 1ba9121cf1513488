# Installing the game the way Debian lays out desktop games, and the Debian
# package built from that installation with CPack:
#
#   <prefix>/games/brimblewick, <prefix>/games/brimblewick-text
#   <prefix>/share/applications/brimblewick.desktop
#   <prefix>/share/icons/hicolor/scalable/apps/brimblewick.svg
#   <prefix>/share/icons/hicolor/48x48/apps/brimblewick.png
#
#   cmake --install BUILD [--prefix PREFIX]     (PREFIX defaults to /usr/local)
#   cpack --config BUILD/CPackConfig.cmake      (installs under /usr)
#
# Included at the end of the top-level CMakeLists.txt, after the targets.

include(GNUInstallDirs)

# Debian keeps games out of bin/; /usr/games and /usr/local/games are on its
# users' PATH, so the desktop entry names the game without a directory.
set(BRIMBLEWICK_INSTALL_GAMESDIR games
    CACHE STRING "Where the game's executables go, relative to the install prefix")

install(TARGETS brimblewick brimblewick-text RUNTIME DESTINATION ${BRIMBLEWICK_INSTALL_GAMESDIR})
install(FILES data/brimblewick.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon: its SVG as drawn, and the 48 x 48 PNG that menus without SVG
# support look for, drawn from it at build time.
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
    message(FATAL_ERROR
        "rsvg-convert, which draws the game's PNG icon, was not found (Debian package librsvg2-bin)")
endif()
set(icon_svg ${CMAKE_CURRENT_SOURCE_DIR}/data/brimblewick.svg)
set(icon_png ${CMAKE_CURRENT_BINARY_DIR}/data/brimblewick.png)
add_custom_command(OUTPUT ${icon_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/data
    COMMAND ${RSVG_CONVERT} --width 48 --height 48 --output ${icon_png} ${icon_svg}
    DEPENDS ${icon_svg}
    COMMENT "Drawing the 48 x 48 icon")
add_custom_target(brimblewick_icon ALL DEPENDS ${icon_png})

set(icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${icon_svg} DESTINATION ${icon_dir}/scalable/apps)
install(FILES ${icon_png} DESTINATION ${icon_dir}/48x48/apps)

# The Debian package, brimblewick_<version>_<arch>.deb. Its Depends line is
# worked out by dpkg-shlibdeps from the shared libraries the installed
# executables link, so it names exactly the library packages (and versions)
# the build was linked against. The menu and icon caches are refreshed by
# Debian's own triggers on those directories: the package needs no scripts.
set(BRIMBLEWICK_MAINTAINER "Brimblewick maintainers <maintainers@users.noreply.c-seed-9c983ebe.example>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimblewick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${BRIMBLEWICK_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game: unwrap a 4 x 4 candy bar")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
Each click on a square of the candy bar wraps or unwraps it together with
its neighbours above, below, left and right. Unwrap every square to win.
The game plays in a window with the mouse, and brimblewick-text plays the
same board from the keyboard in a terminal.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

if(BUILD_TESTING)
    add_test(NAME install_layout
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/install_test.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(install_layout PROPERTIES LABELS unit)
endif()
