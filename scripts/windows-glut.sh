# shellcheck shell=bash
# The GLUT of the Windows build: freeglut's Debian source package, fetched
# through apt and cross-built as a static library per architecture, all in
# the user's cache. Sourced by build-windows.sh.
#
# The cache ($WINDOWS_CACHE) holds:
#   apt/                 a private apt configuration: deb-src entries for the
#                        system's Debian sources (its own package lists and
#                        download cache live here only while fetching)
#   freeglut-source/     the unpacked source package (VERSION names it)
#   freeglut/ARCH/       the static library, headers and CMake package
# Nothing of the system's own apt configuration or state is changed.

WINDOWS_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/brimblewick"

source "$(dirname "${BASH_SOURCE[0]}")/logged.sh"

# lock_windows_cache: waits until no other build or test is filling the
# cache, then holds its lock on descriptor 9 until that is closed (exec 9>&-)
# or the shell ends.
lock_windows_cache() {
    mkdir -p "$WINDOWS_CACHE"
    exec 9>"$WINDOWS_CACHE/lock"
    flock 9
}

# glut_debian_source_entries DIR [TYPE]: writes an entry of TYPE (deb-src
# unless given; deb for binary packages) for every configured apt source
# whose archive calls itself Debian, copied from the system's own entry (so
# signing keys and options carry over) with only its type changed, and any
# architecture limit of a stanza dropped: one-line entries to
# DIR/sources.list, stanzas to DIR/sources.list.d/debian-src.sources. apt
# names each source by file and line (one-line .list files) or by file and
# stanza (.sources files).
glut_debian_source_entries() {
    local dir=$1 type=${2:-deb-src} entry file number
    : >"$dir/sources.list"
    : >"$dir/sources.list.d/debian-src.sources"
    apt-get indextargets --format '$(ORIGIN) $(TARGET_OF) $(SOURCESENTRY)' |
        awk '$1 == "Debian" && $2 == "deb" { print $3 }' | sort -u |
        while IFS= read -r entry; do
            file=${entry%:*}
            number=${entry##*:}
            case "$file" in
            *.sources)
                # Stanzas are runs of lines between blank ones; a run of
                # comments alone is no stanza.
                awk -v want="$number" -v type="$type" '
                    /^[ \t]*$/ { if (content) n++; content = 0; next }
                    !/^#/ && !content { content = 1; stanza = n + 1 }
                    content && stanza == want && tolower($1) != "architectures:" {
                        if (tolower($1) == "types:") print "Types: " type; else print
                    }
                    END { print "" }' "$file" >>"$dir/sources.list.d/debian-src.sources"
                ;;
            *)
                sed -n "${number}s/^[ \t]*deb[ \t]/$type /p" "$file" >>"$dir/sources.list"
                ;;
            esac
        done
}

# private_apt_setup DIR: an apt configuration of its own in DIR, with an
# empty package status and the machine's Debian package sources, for
# downloading packages and their whole closure without installing them.
# Fails when apt knows no Debian package source.
private_apt_setup() {
    local apt=$1
    mkdir -p "$apt/sources.list.d" "$apt/state/lists/partial" "$apt/cache/archives/partial" \
        "$apt/log"
    : >"$apt/status"
    glut_debian_source_entries "$apt" deb
    cat "$apt/sources.list" "$apt/sources.list.d/debian-src.sources" | grep -q '^[^#]'
}

# private_apt DIR ARG...: apt-get with the configuration private_apt_setup
# made in DIR.
private_apt() {
    local apt=$1
    shift
    apt-get -q \
        -o Dir::Etc::sourcelist="$apt/sources.list" \
        -o Dir::Etc::sourceparts="$apt/sources.list.d" \
        -o Dir::State="$apt/state" -o Dir::State::status="$apt/status" \
        -o Dir::Cache="$apt/cache" -o Dir::Log="$apt/log" \
        "$@"
}

# Runs apt-get with the private configuration under $WINDOWS_CACHE/apt.
glut_apt() {
    local apt="$WINDOWS_CACHE/apt"
    apt-get -q \
        -o Dir::Etc::sourcelist="$apt/sources.list" \
        -o Dir::Etc::sourceparts="$apt/sources.list.d" \
        -o Dir::State="$apt/state" \
        -o Dir::Cache="$apt/cache" \
        "$@"
}

# glut_fetch_source_into DIR: fetches freeglut's source package with the
# private apt configuration and unpacks it in DIR.
glut_fetch_source_into() {
    glut_apt update && cd "$1" && glut_apt source freeglut
}

# Fetches and unpacks freeglut's source package into the cache, unless it is
# there already, and prints the directory of its unpacked tree.
glut_source() {
    local dest="$WINDOWS_CACHE/freeglut-source"
    mkdir -p "$WINDOWS_CACHE"
    if [ -s "$dest/VERSION" ]; then
        echo "$dest/$(cat "$dest/VERSION")"
        return 0
    fi

    local apt="$WINDOWS_CACHE/apt"
    mkdir -p "$apt/sources.list.d" "$apt/state/lists/partial" "$apt/cache/archives/partial"
    glut_debian_source_entries "$apt"
    if ! cat "$apt/sources.list" "$apt/sources.list.d/debian-src.sources" | grep -q 'deb-src'; then
        echo "build-windows: apt knows no Debian package source to fetch freeglut's" \
            "source from (has 'apt-get update' been run?)" >&2
        return 1
    fi

    # Unpacked in a scratch folder and moved into place whole, so that an
    # interrupted fetch leaves nothing that looks finished.
    local work log="$WINDOWS_CACHE/freeglut-source.log"
    work=$(mktemp -d "$WINDOWS_CACHE/freeglut-source.XXXXXX")
    rm -f "$log"
    if ! logged "$log" "build-windows: fetching freeglut's source package failed" \
        glut_fetch_source_into "$work"; then
        rm -rf "$work"
        return 1
    fi
    # The package lists served this one fetch; the unpacked tree is what is kept.
    rm -rf "$log" "$apt/state" "$apt/cache"
    local tree
    tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'freeglut-*' -printf '%f\n')
    if [ -z "$tree" ] || [ ! -f "$work/$tree/CMakeLists.txt" ]; then
        echo "build-windows: freeglut's source package has no CMake tree" >&2
        rm -rf "$work"
        return 1
    fi
    echo "$tree" >"$work/VERSION"
    rm -rf "$dest"
    mv "$work" "$dest"
    echo "$dest/$tree"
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

# glut_cross_build SOURCE WORK ARCH: configures, builds and installs the
# freeglut tree SOURCE for ARCH in the folder WORK.
glut_cross_build() {
    cmake -S "$1" -B "$2/build" \
        -DCMAKE_TOOLCHAIN_FILE="$BRIMBLEWICK_ROOT/cmake/mingw-w64-$3.cmake" \
        -DCMAKE_INSTALL_PREFIX="$2/install" "${GLUT_OPTIONS[@]}" &&
        cmake --build "$2/build" --parallel "$(nproc)" &&
        cmake --install "$2/build"
}

# glut_build ARCH (i686 or x86_64): cross-builds the static freeglut for ARCH
# with the game's toolchain file, unless the cache has it from the same
# source and options, and prints the directory of its CMake package (for
# FreeGLUT_DIR).
glut_build() {
    local arch=$1 source
    local prefix="$WINDOWS_CACHE/freeglut/$arch"
    local package="$prefix/lib/cmake/FreeGLUT"
    source=$(glut_source) || return 1
    local stamp="$source ${GLUT_OPTIONS[*]}"
    if [ -f "$package/FreeGLUTConfig.cmake" ] && [ "$(cat "$prefix/BUILT_FROM" 2>/dev/null)" = "$stamp" ]; then
        echo "$package"
        return 0
    fi

    local work log="$WINDOWS_CACHE/freeglut-$arch.log"
    work=$(mktemp -d "$WINDOWS_CACHE/freeglut-$arch.XXXXXX")
    rm -f "$log"
    if ! logged "$log" "build-windows: building freeglut for $arch failed" \
        glut_cross_build "$source" "$work" "$arch"; then
        rm -rf "$work"
        return 1
    fi
    rm -f "$log"
    echo "$stamp" >"$work/install/BUILT_FROM"
    rm -rf "$prefix"
    mkdir -p "$(dirname "$prefix")"
    mv "$work/install" "$prefix"
    rm -rf "$work"
    echo "$package"
}
