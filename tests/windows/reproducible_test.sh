#!/usr/bin/env bash
# The Windows build is reproducible: two clean clones of the repository's
# last commit, built by build-windows.sh in different folders, under
# different umasks, time zones and locales (tests/reproducible.sh), give the
# same .exe files and ZIPs, byte for byte. The second one is built as
# another user might: with a cache folder of its own, so freeglut is built
# again elsewhere (from the unpacked source the first build left in the
# cache, so nothing is fetched). Prints their SHA-256 sums. Only committed
# work is compared.
#
#   tests/windows/reproducible_test.sh [REPOSITORY]    (default: this one)
set -euo pipefail
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/../shell_check.sh"
repository=$(realpath "${1:-$BRIMBLEWICK_ROOT}")
# shellcheck source=tests/reproducible.sh
source "$BRIMBLEWICK_ROOT/tests/reproducible.sh"

user_cache=${XDG_CACHE_HOME:-$HOME/.cache}
# The first clone uses this user's cache, the second a cache of its own.
build() {
    if [ "$clone" = 1 ]; then
        mkdir -p "$dir/other-user/.cache/brimblewick"
        cp -a "$user_cache/brimblewick/freeglut-source" "$dir/other-user/.cache/brimblewick/"
        export XDG_CACHE_HOME=$dir/other-user/.cache
    fi
    ./build-windows.sh out
}

build_twice "$repository" build
files=(i686/brimblewick.exe x86_64/brimblewick.exe)
for zip in "${clones[0]}"/out/*.zip; do
    files+=("$(basename "$zip")")
done
[ ${#files[@]} -eq 4 ] || fail_now "expected two ZIPs, found ${files[*]:2}"
for file in "${files[@]}"; do
    same_bytes "${clones[0]}/out/$file" "${clones[1]}/out/$file"
done
(cd "${clones[0]}/out" && sha256sum "${files[@]}")
finish
