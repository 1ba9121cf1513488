# shellcheck shell=bash
# freeglut's Debian source package, fetched through apt into the user's
# cache, for the browser build (its font) and the Windows build, which
# cross-builds it there as a static library per architecture. Sourced by
# build-windows.sh and build-web.sh.
#
# The cache ($BRIMBLEWICK_CACHE, scripts/cache.sh) holds:
#   freeglut-source/     the source package's files (.dsc and tarballs) and
#                        its unpacked tree (VERSION names it); the stamp
#                        records the version and the .dsc's SHA-256
#   freeglut/ARCH/       the static library, headers and CMake package; the
#                        stamp records the source's stamp, the options and
#                        the cross-compilers' versions

source "$(dirname "${BASH_SOURCE[0]}")/logged.sh"
source "$(dirname "${BASH_SOURCE[0]}")/cache.sh"
source "$(dirname "${BASH_SOURCE[0]}")/private-apt.sh"

# The machine's binary package of freeglut's, whose version in the
# machine's apt indexes tells whether a newer source package is out.
GLUT_BINARY=freeglut3-dev

# glut_fetch_source SCRATCH: fetches freeglut's source package with a
# private apt configuration in SCRATCH/apt and unpacks it in SCRATCH/tree.
glut_fetch_source() {
    local scratch=$1 log="$BRIMBLEWICK_CACHE/freeglut-source.log"
    rm -f "$log"
    if ! private_apt_setup "$scratch/apt" deb-src; then
        echo "build: apt knows no Debian package source to fetch freeglut's" \
            "source from (has 'apt-get update' been run?)" >&2
        return 1
    fi
    mkdir "$scratch/tree"
    logged "$log" "build: fetching freeglut's source package failed" \
        eval 'private_apt "$scratch/apt" update && cd "$scratch/tree" &&
            private_apt "$scratch/apt" source freeglut' || return 1
    rm -f "$log"
    local tree dsc
    tree=$(find "$scratch/tree" -mindepth 1 -maxdepth 1 -type d -name 'freeglut-*' -printf '%f\n')
    dsc=$(find "$scratch/tree" -mindepth 1 -maxdepth 1 -type f -name 'freeglut_*.dsc' -printf '%f\n')
    if [ -z "$tree" ] || [ ! -f "$scratch/tree/$tree/CMakeLists.txt" ] || [ -z "$dsc" ]; then
        echo "build: freeglut's source package has no CMake tree" >&2
        return 1
    fi
    echo "$tree" >"$scratch/tree/VERSION"
    {
        echo "source freeglut $(sed -n 's/^Version: //p' "$scratch/tree/$dsc")"
        echo "dsc $dsc $(sha256sum <"$scratch/tree/$dsc" | cut -d' ' -f1)"
    } >"$scratch/made"
}

# glut_source_is_current STAMP: a line saying so when the machine's apt
# indexes offer a newer freeglut than the stamp's.
glut_source_is_current() {
    local made available
    made=$(sed -n 's/^made source freeglut //p' "$1")
    available=$(apt-cache show --no-all-versions "$GLUT_BINARY" 2>/dev/null |
        sed -n 's/^Version: //p' | sed 's/+b[0-9]*$//')
    if [ -n "$available" ] && dpkg --compare-versions "$available" gt "$made"; then
        echo "apt now offers freeglut $available, newer than its $made"
    fi
}

# glut_source: fetches and unpacks freeglut's source package into the
# cache unless it is there, current and whole, and prints the folder of its
# unpacked tree.
glut_source() {
    local dest
    dest=$(cache_tree freeglut-source "$(cache_recipe glut_fetch_source)" \
        glut_source_is_current glut_fetch_source) || return 1
    echo "$dest/$(cat "$dest/VERSION")"
}

# glut_release_source: glut_source for a release, which also unpacks the
# .dsc afresh and refuses (fails, saying why) a cached tree that differs
# from it, or a .dsc that is not the one fetched.
glut_release_source() {
    local source
    source=$(glut_source) && glut_verify_source "$(dirname "$source")" && echo "$source"
}

# glut_verify_source DEST: nothing when the unpacked tree in DEST is what
# its .dsc, the one whose SHA-256 the stamp recorded, unpacks to; otherwise
# one line on standard error saying what differs, and a failure.
glut_verify_source() {
    local dest=$1 dsc sha fresh fault refuse
    refuse="build: the cached freeglut source is refused for a release"
    read -r dsc sha < <(sed -n 's/^made dsc //p' "$dest/BRIMBLEWICK-STAMP")
    if [ -z "$dsc" ] || [ "$(sha256sum <"$dest/$dsc" 2>/dev/null | cut -d' ' -f1)" != "$sha" ]; then
        echo "$refuse: its .dsc is not the one fetched; remove $dest to fetch it again" >&2
        return 1
    fi
    fresh=$(mktemp -d)
    if ! dpkg-source -x "$dest/$dsc" "$fresh/tree" >"$fresh/log" 2>&1; then
        echo "$refuse: its files do not match $dsc: $(grep -m 1 error "$fresh/log");" \
            "remove $dest to fetch it again" >&2
        rm -rf "$fresh"
        return 1
    fi
    cache_manifest "$fresh/tree" >"$fresh/manifest"
    fault=$(cache_manifest_fault "$dest/$(cat "$dest/VERSION")" "$fresh/manifest" "what $dsc unpacks to")
    rm -rf "$fresh"
    if [ -n "$fault" ]; then
        echo "$refuse: $fault; remove $dest to fetch it again" >&2
        return 1
    fi
}

# How freeglut is configured: a static library only, built as "glut" so that
# it installs GL/glut.h, without demos, and without its warnings on standard
# error (a Windows GUI program has no standard error; under Wine the one it
# gives at start-up, about the X display named in the Unix environment,
# would be noise in the game's own).
GLUT_OPTIONS=(
    -DCMAKE_BUILD_TYPE=Release
    -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON
    -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_REPLACE_GLUT=ON
    -DFREEGLUT_PRINT_WARNINGS=OFF
)

# glut_cross_build SOURCE ARCH SCRATCH: configures, builds and installs the
# freeglut tree SOURCE for ARCH, into SCRATCH/tree.
glut_cross_build() {
    local source=$1 arch=$2 scratch=$3 log="$BRIMBLEWICK_CACHE/freeglut-$2.log"
    rm -f "$log"
    logged "$log" "build-windows: building freeglut for $arch failed" eval '
        cmake -S "$source" -B "$scratch/build" \
            -DCMAKE_TOOLCHAIN_FILE="$BRIMBLEWICK_ROOT/cmake/mingw-w64-$arch.cmake" \
            -DCMAKE_INSTALL_PREFIX="$scratch/tree" "${GLUT_OPTIONS[@]}" &&
            cmake --build "$scratch/build" --parallel "$(nproc)" &&
            cmake --install "$scratch/build"' && rm -f "$log"
}

# glut_build ARCH (i686 or x86_64): cross-builds the static freeglut for ARCH
# with the game's toolchain file, unless the cache has it from the same
# source, options and compilers, and prints the directory of its CMake
# package (for FreeGLUT_DIR).
glut_build() {
    local arch=$1 source prefix wanted mingw=mingw-w64-${1//_/-}
    source=$(glut_source) || return 1
    wanted="$(cache_recipe glut_cross_build)
options ${GLUT_OPTIONS[*]}
source $(sha256sum <"$(dirname "$source")/BRIMBLEWICK-STAMP" | cut -d' ' -f1)
toolchain $(sha256sum <"$BRIMBLEWICK_ROOT/cmake/mingw-w64-$arch.cmake" | cut -d' ' -f1)
$(dpkg-query -W -f='package ${Package} ${Version}\n' "gcc-$mingw-win32" "g++-$mingw-win32" \
        "binutils-$mingw" "$mingw-dev" 2>/dev/null)"
    prefix=$(cache_tree "freeglut/$arch" "$wanted" "" glut_cross_build "$source" "$arch") ||
        return 1
    echo "$prefix/lib/cmake/FreeGLUT"
}
