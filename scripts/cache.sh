# shellcheck shell=bash
# The user's cache folder, ${XDG_CACHE_HOME:-~/.cache}/brimblewick, and the
# one way a tree is made in it: built aside in a scratch folder, stamped
# with what it was made from and a manifest of its files, and moved into
# place whole. Sourced by the scripts that fill the cache.
#
# Every tree holds two files of its own:
#   BRIMBLEWICK-MANIFEST  the SHA-256 of each of its files (a symbolic link:
#                         its target), one line each, sorted by path
#   BRIMBLEWICK-STAMP     what it was made from, written last:
#                           wanted LINE   an input known beforehand (the
#                                         recipe's own version, packages
#                                         asked for, options, a lock's hash)
#                           made LINE     one the recipe found as it made it
#                                         (the versions of the packages it
#                                         downloaded, a .dsc's SHA-256)
#                           manifest SHA  the manifest's own SHA-256
# A tree is used only when its stamp names the same wanted inputs, its
# recipe's check finds nothing newer (in the machine's apt indexes, say),
# and every file matches the manifest; otherwise it is made again, with one
# line on standard error saying why.

BRIMBLEWICK_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/brimblewick"

# lock_cache: waits until no other build or test is filling the cache, then
# holds its lock on descriptor 9 until unlock_cache (or the shell's end).
# A subshell of a shell that holds it holds it too.
lock_cache() {
    [ -z "${cache_locked:-}" ] || return 0
    mkdir -p "$BRIMBLEWICK_CACHE"
    exec 9>"$BRIMBLEWICK_CACHE/lock"
    flock 9
    cache_locked=1
}

unlock_cache() {
    exec 9>&-
    cache_locked=
}

# cache_recipe FUNCTION...: the wanted line that names a recipe's version:
# the SHA-256 of the functions that make the tree, as bash prints them (so
# a change to their code makes the tree again, a change to a comment not).
cache_recipe() {
    echo "recipe $(declare -f "$@" | sha256sum | cut -d' ' -f1)"
}

# cache_manifest DIR: the manifest of the files under DIR (see above), the
# stamp and the manifest itself left out. The files are hashed in parallel.
cache_manifest() {
    (
        cd "$1" || exit 1
        {
            find . -type f ! -path ./BRIMBLEWICK-STAMP ! -path ./BRIMBLEWICK-MANIFEST -print0 |
                xargs -0r -n 256 -P "$(nproc)" sha256sum
            find . -type l -printf '->%l  %p\n'
        } | LC_ALL=C sort -k 2
    )
}

# cache_manifest_fault DIR [MANIFEST NAME]: nothing when DIR's files match
# the manifest MANIFEST (DIR's own unless given; NAME says what it lists),
# otherwise what differs, first of all, in one line.
cache_manifest_fault() {
    local dir=$1 manifest=${2:-$1/BRIMBLEWICK-MANIFEST} listed=${3:-the manifest}
    [ -f "$manifest" ] || {
        echo "it has no manifest"
        return 0
    }
    cache_manifest "$dir" | awk -v listing="$listed" '
        { i = index($0, "  "); hash = substr($0, 1, i - 1); path = substr($0, i + 2) }
        NR == FNR { listed[path] = hash; next }
        !(path in listed) { print path " is not in " listing; exit }
        listed[path] != hash { print path " differs from " listing; exit }
        { delete listed[path] }
        END { for (path in listed) { print path " is missing"; exit } }' "$manifest" - |
        head -n 1
}

# cache_tree_fault TREE WANTED CHECK: nothing when TREE may be used (see
# above), otherwise why not, in one line. CHECK is a function given the
# stamp's path, which prints why the tree is out of date, if it is; or "".
cache_tree_fault() {
    local tree=$1 wanted=$2 check=$3 stamp=$1/BRIMBLEWICK-STAMP line
    if [ ! -e "$tree" ]; then
        echo "not made yet"
        return 0
    fi
    if [ ! -f "$stamp" ]; then
        echo "it has no stamp (it was not finished, or made by an older recipe)"
        return 0
    fi
    if [ "$(sed -n 's/^wanted //p' "$stamp")" != "$wanted" ]; then
        line=$(grep -vxF -f <(sed -n 's/^wanted //p' "$stamp") <<<"$wanted" | head -n 1)
        echo "it was made from other inputs${line:+ (it is now wanted from: $line)}"
        return 0
    fi
    if [ "$(sed -n 's/^manifest //p' "$stamp")" != \
        "$(sha256sum <"$tree/BRIMBLEWICK-MANIFEST" 2>/dev/null | cut -d' ' -f1)" ]; then
        echo "its manifest is not the one it was made with"
        return 0
    fi
    if [ -n "$check" ]; then
        line=$("$check" "$stamp" | head -n 1)
        [ -z "$line" ] || {
            echo "$line"
            return 0
        }
    fi
    cache_manifest_fault "$tree"
}

# cache_tree NAME WANTED CHECK MAKE [ARG...]: prints the path of the tree
# $BRIMBLEWICK_CACHE/NAME, made afresh unless it may be used as it is (see
# above). WANTED holds the wanted lines, cache_recipe's first; CHECK is as
# for cache_tree_fault. MAKE ARG... SCRATCH makes the tree in the folder
# SCRATCH/tree, and may write the made lines to SCRATCH/made; SCRATCH is a
# folder of its own beside the tree (NAME.XXXXXX), removed afterwards
# whatever happens, and what an interrupted run left of one is removed
# first. A MAKE that fails leaves the tree there was as it was, and
# cache_tree fails too. Takes the cache's lock (lock_cache).
cache_tree() {
    local name=$1 wanted=$2 check=$3
    shift 3
    local tree="$BRIMBLEWICK_CACHE/$name" reason scratch
    lock_cache
    reason=$(cache_tree_fault "$tree" "$wanted" "$check")
    if [ -z "$reason" ]; then
        echo "$tree"
        return 0
    fi
    [ "$reason" = "not made yet" ] ||
        echo "The cached $name is made again: $reason" >&2
    rm -rf "$tree".??????
    mkdir -p "$(dirname "$tree")"
    scratch=$(mktemp -d "$tree.XXXXXX") || {
        echo "error: no room for $name in $BRIMBLEWICK_CACHE" >&2
        return 1
    }
    if ! "$@" "$scratch" || [ ! -d "$scratch/tree" ]; then
        rm -rf "$scratch"
        return 1
    fi
    cache_manifest "$scratch/tree" >"$scratch/tree/BRIMBLEWICK-MANIFEST" && {
        sed 's/^/wanted /' <<<"$wanted"
        [ ! -f "$scratch/made" ] || sed 's/^/made /' "$scratch/made"
        echo "manifest $(sha256sum <"$scratch/tree/BRIMBLEWICK-MANIFEST" | cut -d' ' -f1)"
    } >"$scratch/tree/BRIMBLEWICK-STAMP" || {
        echo "error: $name could not be stamped (space in $BRIMBLEWICK_CACHE?)" >&2
        rm -rf "$scratch"
        return 1
    }
    # The old tree goes into the scratch folder, the new one takes its
    # place: at no moment is there a tree that is not whole.
    if [ -e "$tree" ]; then
        mv "$tree" "$scratch/old"
    fi
    mv "$scratch/tree" "$tree"
    rm -rf "$scratch"
    echo "$tree"
}

# cache_newer_packages STAMP: for the first package of the stamp's "made
# package NAME ARCH VERSION" lines of which the machine's apt indexes now
# offer a newer version (as a package of the machine's own architecture
# or of all: the other architectures' versions of a package are the same),
# one line saying so. binNMU suffixes (+bN) are left out of the comparison.
# Packages the indexes do not know are not compared.
cache_newer_packages() {
    local stamp=$1 name version available
    declare -A made
    while read -r name _ version; do
        made[$name]=$version
    done < <(sed -n 's/^made package //p' "$stamp")
    [ ${#made[@]} -gt 0 ] || return 0
    while read -r name available; do
        version=${made[$name]:-}
        [ -n "$version" ] || continue
        if dpkg --compare-versions "$(sed 's/+b[0-9]*$//' <<<"$available")" gt \
            "$(sed 's/+b[0-9]*$//' <<<"$version")"; then
            echo "apt now offers $name $available, newer than its $version"
            return 0
        fi
    done < <(apt-cache show --no-all-versions "${!made[@]}" 2>/dev/null |
        awk '/^Package: / { name = $2 } /^Version: / { print name, $2 }')
}
