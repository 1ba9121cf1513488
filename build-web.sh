#!/usr/bin/env bash
# Builds Brimblewick for the browser from the same sources, with Debian's
# Emscripten: the game's front end over the Win32 layer's browser port and
# a GL subset over WebGL 1 (web/).
#
#   ./build-web.sh [OUTPUT_DIR]
#
# Leaves the page in OUTPUT_DIR (build-web by default), to be served by any
# static web server: index.html with its style sheet and script, the game's
# brimblewick.js and brimblewick.wasm, the web app manifest and icons, and
# the service worker that keeps them for offline play. Installs
# Emscripten when it is missing; freeglut's Debian source package (for its
# 9 x 15 font) is fetched into ${XDG_CACHE_HOME:-~/.cache}/brimblewick, as
# the Windows build does, and checked against its .dsc. The CMake build tree is build/web, or
# build/web-test with BRIMBLEWICK_WEB_TESTING=ON, which also configures the
# browser's test programs (./test.sh web builds them there), or the one
# BRIMBLEWICK_WEB_TREE names (bench.sh's).
source "$(dirname "$0")/scripts/command.sh"
source "$BRIMBLEWICK_ROOT/scripts/freeglut.sh"
source "$BRIMBLEWICK_ROOT/scripts/web-toolchain.sh"

output=$(output_folder build-web "$@")

ensure_packages "${WEB_BUILD_PACKAGES[@]}"

# One fetch at a time fills the cache; the page is built only from the
# source its .dsc unpacks to.
lock_cache
glut=$(glut_release_source)
unlock_cache

# One tree for each configuration, so that neither undoes the other's.
testing=${BRIMBLEWICK_WEB_TESTING:-OFF}
tree=$BRIMBLEWICK_ROOT/build/web
[ "$testing" = OFF ] || tree=$BRIMBLEWICK_ROOT/build/web-test
tree=$(realpath -m "${BRIMBLEWICK_WEB_TREE:-$tree}")
web_cmake -S "$BRIMBLEWICK_ROOT" -B "$tree" -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DBRIMBLEWICK_GLUT_SOURCE="$glut" -DBUILD_TESTING="$testing"
web_cmake --build "$tree" --parallel "$(nproc)" --target brimblewick_page
cmake --install "$tree" --component page --prefix "$output" >/dev/null
echo "Built $output/index.html (serve it, for instance: cd $output && python3 -m http.server)"
