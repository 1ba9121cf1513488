#!/usr/bin/env bash
# The Windows build is reproducible: two clean clones of the same commit, at
# different paths, built with build-windows.sh and SOURCE_DATE_EPOCH set to
# the commit's time, give the same .exe files and ZIPs, byte for byte.
# Prints their SHA-256 sums. Only committed work is compared.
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
for build in "${builds[@]}"; do
    git clone -q --no-hardlinks "$repository" "$build"
    git -C "$build" checkout -q "$commit"
    echo "=== building in $build ===" >&2
    logged "$build.log" "FAIL: building in $build failed" "$build/build-windows.sh" "$build/out" ||
        exit 1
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
