#!/usr/bin/env bash
# Cross-builds Brimblewick as a Windows program, for 32-bit (i686) and 64-bit
# (x86_64) Windows, from the same sources as the Linux build.
#
#   ./build-windows.sh [OUTPUT_DIR]
#
# Gives OUTPUT_DIR/i686/brimblewick.exe and OUTPUT_DIR/x86_64/brimblewick.exe
# (OUTPUT_DIR is build-windows by default): GUI programs that need nothing
# but the system's own DLLs, with their debug information, for a debugger.
# Beside them, the release ZIPs OUTPUT_DIR/brimblewick-VERSION-windows-i686.zip
# and ...-x86_64.zip, each with the program stripped, a README.txt and the
# licences. Installs the
# mingw-w64 compilers when they are missing; freeglut's Debian source package
# is fetched and cross-built into ${XDG_CACHE_HOME:-~/.cache}/brimblewick, and
# again whenever apt offers a newer one or the cached files have changed; a
# cached source that is not what its .dsc unpacks to is refused.
#
# The build is reproducible: the same sources give the same bytes. Times
# written into the ZIPs and the stripped programs are SOURCE_DATE_EPOCH,
# which defaults to the time of the sources' last commit.
source "$(dirname "$0")/scripts/command.sh"
source "$BRIMBLEWICK_ROOT/scripts/freeglut.sh"

output=$(output_folder build-windows "$@")

ensure_packages cmake make "${WINDOWS_BUILD_PACKAGES[@]}"

default_source_date_epoch

# One build at a time fills the cache.
lock_cache

# make_zip FOLDER: the release ZIP of the build in FOLDER, made there.
make_zip() {
    cd "$1" && cpack -G ZIP
}

# A release is built only from the source its .dsc unpacks to.
glut_source=$(glut_release_source)
zips=()
for arch in i686 x86_64; do
    echo "=== brimblewick.exe for $arch ==="
    glut=$(glut_build "$arch")
    cmake -S "$BRIMBLEWICK_ROOT" -B "$output/$arch" \
        -DCMAKE_TOOLCHAIN_FILE="$BRIMBLEWICK_ROOT/cmake/mingw-w64-$arch.cmake" \
        -DFreeGLUT_DIR="$glut" -DBRIMBLEWICK_GLUT_LICENSE="$glut_source/COPYING" \
        -DBUILD_TESTING=OFF
    cmake --build "$output/$arch" --parallel "$(nproc)" --target brimblewick
    # The release ZIP, made afresh from the staged files each time.
    rm -rf "$output/$arch/_CPack_Packages" "$output/$arch"/brimblewick-*.zip "$output/$arch/cpack.log"
    logged "$output/$arch/cpack.log" "build-windows: making the ZIP for $arch failed" \
        make_zip "$output/$arch" || exit 1
    zip=$(cd "$output/$arch" && echo brimblewick-*-windows-"$arch".zip)
    # Only this version's ZIP is left: one per architecture.
    rm -f "$output"/brimblewick-*-windows-"$arch".zip
    mv "$output/$arch/$zip" "$output/$zip"
    zips+=("$output/$zip")
done
echo "Built $output/i686/brimblewick.exe and $output/x86_64/brimblewick.exe"
echo "Release ZIPs: ${zips[*]}"
