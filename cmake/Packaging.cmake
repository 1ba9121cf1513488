# Installing the game the way Debian lays out desktop games, and the Debian
# package built from that installation with CPack:
#
#   <prefix>/games/brimblewick, <prefix>/games/brimblewick-text
#   <prefix>/share/applications/<app id>.desktop
#   <prefix>/share/metainfo/<app id>.metainfo.xml
#   <prefix>/share/icons/hicolor/scalable/apps/brimblewick.svg
#   <prefix>/share/icons/hicolor/48x48/apps/brimblewick.png
#   <prefix>/share/man/man6/brimblewick.6.gz, brimblewick-text.6.gz
#   <prefix>/share/doc/brimblewick/copyright, changelog.gz
#   <prefix>/share/lintian/overrides/brimblewick
#
#   cmake --install BUILD [--prefix PREFIX]     (PREFIX defaults to /usr/local)
#   cpack --config BUILD/CPackConfig.cmake      (installs under /usr)
#
# Included at the end of the top-level CMakeLists.txt, after the targets.

include(GNUInstallDirs)

# Directories the installation creates are rwxr-xr-x, whatever the umask of
# whoever builds the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian keeps games out of bin/; /usr/games and /usr/local/games are on its
# users' PATH, so the desktop entry names the game without a directory.
set(BRIMBLEWICK_INSTALL_GAMESDIR games
    CACHE STRING "Where the game's executables go, relative to the install prefix")

# The application's id in software centres (AppStream), which is also the
# desktop entry's file name. AppStream wants a reverse domain name; the game
# has no domain of its own yet, so the id sits under the reserved "example"
# domain, which claims nobody else's. The window pairs with the entry through
# its StartupWMClass, the window's WM_CLASS class "Brimblewick".
set(BRIMBLEWICK_APP_ID example.brimblewick.Brimblewick)

# Who answers for the package: its Maintainer field and the copyright
# file's Upstream-Contact.
set(BRIMBLEWICK_MAINTAINER "Brimblewick maintainers <maintainers@users.noreply.c-seed-9c983ebe.example>"
    CACHE STRING "Maintainer field of the Debian package")

install(TARGETS brimblewick brimblewick-text RUNTIME DESTINATION ${BRIMBLEWICK_INSTALL_GAMESDIR})
# A stripped installation (cpack, cmake --install --strip) also loses the
# compiler's .comment and .note sections, as Debian strips its packages.
find_program(BRIMBLEWICK_STRIP NAMES ${CMAKE_STRIP} strip)
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(program brimblewick brimblewick-text)
            execute_process(
                COMMAND \"${BRIMBLEWICK_STRIP}\" --remove-section=.comment --remove-section=.note
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${BRIMBLEWICK_INSTALL_GAMESDIR}/\${program}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")

install(FILES data/brimblewick.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${BRIMBLEWICK_APP_ID}.desktop)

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

# The release: data/changelog, in Debian's changelog format, is the history;
# its newest entry must be the project's version, and its date is the
# release date in the AppStream metadata.
file(STRINGS data/changelog changelog_lines)
list(GET changelog_lines 0 changelog_head)
if(NOT changelog_head MATCHES "^brimblewick \\(([^)]+)\\) ")
    message(FATAL_ERROR "data/changelog does not start with an entry \"brimblewick (VERSION) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "data/changelog's newest entry is ${CMAKE_MATCH_1}, "
                        "but the project's version is ${PROJECT_VERSION}: add an entry for it")
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
foreach(line IN LISTS changelog_lines)
    if(line MATCHES "^ -- .*>  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
        set(day ${CMAKE_MATCH_1})
        set(year ${CMAKE_MATCH_3})
        list(FIND months ${CMAKE_MATCH_2} month)
        math(EXPR month "${month} + 1")
        string(REGEX REPLACE "^([0-9])$" "0\\1" month ${month})
        string(REGEX REPLACE "^([0-9])$" "0\\1" day ${day})
        set(BRIMBLEWICK_RELEASE_DATE ${year}-${month}-${day})
        break()
    endif()
endforeach()
if(NOT BRIMBLEWICK_RELEASE_DATE)
    message(FATAL_ERROR "data/changelog's newest entry has no \" -- NAME <ADDRESS>  DATE\" line")
endif()

# The copyright and licence, from LICENSE: its copyright line, and the rest
# of its text as the licence's text.
file(READ LICENSE license)
if(NOT license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
    message(FATAL_ERROR "LICENSE has no \"Copyright (c) ...\" line followed by the licence")
endif()
set(BRIMBLEWICK_COPYRIGHT ${CMAKE_MATCH_1})
# Machine-readable copyright files indent the text by one space and mark an
# empty line with a full stop.
string(REPLACE "\n\n" "\n.\n" BRIMBLEWICK_LICENSE_TEXT "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " BRIMBLEWICK_LICENSE_TEXT " ${BRIMBLEWICK_LICENSE_TEXT}")
configure_file(data/copyright.in data/copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/data/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# What lintian is told about the package: a finding that does not apply.
install(FILES data/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME brimblewick)

# The software centres' entry.
set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/data/${BRIMBLEWICK_APP_ID}.metainfo.xml)
configure_file(data/brimblewick.metainfo.xml.in ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The changelog and the manual pages, compressed as Debian wants them:
# gzip -9n, so that no name or time stamp goes into the file.
find_program(GZIP gzip REQUIRED)
set(compressed_files)
function(brimblewick_compressed source output)
    get_filename_component(plain ${output} NAME_WLE)
    get_filename_component(directory ${output} DIRECTORY)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${directory}/${plain}
        COMMAND ${GZIP} -9nf ${directory}/${plain}
        DEPENDS ${source}
        COMMENT "Compressing ${plain}"
        VERBATIM)
    set(compressed_files ${compressed_files} ${output} PARENT_SCOPE)
endfunction()
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/data/changelog.gz)
brimblewick_compressed(${CMAKE_CURRENT_SOURCE_DIR}/data/changelog ${changelog_gz})
install(FILES ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR})
foreach(page brimblewick.6 brimblewick-text.6)
    set(page_gz ${CMAKE_CURRENT_BINARY_DIR}/data/man/${page}.gz)
    brimblewick_compressed(${CMAKE_CURRENT_SOURCE_DIR}/data/man/${page} ${page_gz})
    install(FILES ${page_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
add_custom_target(brimblewick_compressed_docs ALL DEPENDS ${compressed_files})

# The Debian package, brimblewick_<version>_<arch>.deb. Its Depends line is
# worked out by dpkg-shlibdeps from the shared libraries the installed
# executables link, so it names exactly the library packages (and versions)
# the build was linked against. The menu and icon caches are refreshed by
# Debian's own triggers on those directories: the package needs no scripts.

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
# Builds from the same sources give the same package, byte for byte, when
# SOURCE_DATE_EPOCH is set (package.sh sets it to the last commit's time):
# CPack then dates every file in the package by it.
include(CPack)

if(BUILD_TESTING)
    add_test(NAME install_layout
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/install_test.sh ${CMAKE_BINARY_DIR}
                ${BRIMBLEWICK_APP_ID})
    set_tests_properties(install_layout PROPERTIES LABELS unit)
endif()
