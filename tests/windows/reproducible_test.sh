#!/usr/bin/env bash
# The Windows build is reproducible: two clean clones of the same commit, at
# different paths, built with build-windows.sh and SOURCE_DATE_EPOCH set to
# the commit's time, give the same .exe files and ZIPs, byte for byte.
# The second one is cloned and built as another user might: with a cache
# folder of its own, so freeglut is built again elsewhere (from the unpacked
# source the first build left in the cache, so nothing is fetched), in
# another time zone, and with a umask that keeps new files private. Prints
# their SHA-256 sums. Only committed work is compared.
#
#   tests/windows/reproducible_test.sh [REPOSITORY]    (default: this one)
set -euo pipefail
source "$(dirname "$0")/../../scripts/logged.sh"

repository=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
if ! commit=$(git -C "$repository" rev-parse --verify HEAD 2>/dev/null); then
    echo "reproducible_test: $repository is no git checkout with a commit" >&2
    exit 2
fi
SOURCE_DATE_EPOCH=$(git -C "$repository" log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Paths of different lengths, so that no path can hide in a fixed-size field.
builds=("$dir/a" "$dir/second-clone/b")
caches=("${XDG_CACHE_HOME:-$HOME/.cache}" "$dir/other-user/.cache")
zones=("${TZ:-}" XYZ-14)
umasks=("$(umask)" 077)
# build_as UMASK CACHE TZ FOLDER: build-windows.sh in FOLDER, as that user.
build_as() {
    umask "$1" && export XDG_CACHE_HOME=$2 && { [ -z "$3" ] || export TZ=$3; } &&
        "$4/build-windows.sh" "$4/out"
}

for i in 0 1; do
    build=${builds[i]}
    mkdir -p "$(dirname "$build")"
    if [ "$i" = 1 ]; then
        mkdir -p "${caches[1]}/brimblewick"
        cp -a "${caches[0]}/brimblewick/freeglut-source" "${caches[1]}/brimblewick/"
    fi
    echo "=== building in $build, cache ${caches[i]}, TZ=${zones[i]}, umask ${umasks[i]} ===" >&2
    git clone -q --no-hardlinks "$repository" "$build"
    git -C "$build" checkout -q "$commit"
    logged "$build.log" "FAIL: building in $build failed" \
        build_as "${umasks[i]}" "${caches[i]}" "${zones[i]}" "$build" || exit 1
done

status=0
files=(i686/brimblewick.exe x86_64/brimblewick.exe)
for zip in "${builds[0]}"/out/*.zip; do
    files+=("$(basename "$zip")")
done
[ ${#files[@]} -eq 4 ] || { echo "FAIL: expected two ZIPs, found ${files[*]:2}" >&2; exit 1; }
for file in "${files[@]}"; do
    if cmp -s "${builds[0]}/out/$file" "${builds[1]}/out/$file"; then
        (cd "${builds[0]}/out" && sha256sum "$file")
    else
        echo "FAIL: $file differs between the two builds" >&2
        status=1
    fi
done
exit $status
