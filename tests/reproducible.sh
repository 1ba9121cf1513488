# shellcheck shell=bash
# The reproducibility tests' clone, vary and compare, sourced after
# tests/shell_check.sh by tests/package/reproducible_test.sh (the .deb) and
# tests/windows/reproducible_test.sh (the .exe files and ZIPs).
#
# build_twice REPOSITORY BUILD: two clean clones of REPOSITORY's last
# commit, in folders of different names and depths ($clones[0] and
# $clones[1]), each built by the command BUILD run in its folder, with
# SOURCE_DATE_EPOCH set to the commit's time (as distributions set it) and
# a different umask, time zone and locale each; BUILD is told which clone
# it builds (0 or 1) in $clone, for what else it varies. Each build's output
# goes to a log beside its folder, whose end is shown when it fails, and a
# failed build ends the test.
#
# same_bytes A B: checks that the files A and B are the same, byte for
# byte; on a difference, calls show_difference A B when the test defines
# it.

# Paths of different lengths, so that no path can hide in a fixed-size field.
clones=("$dir/a/brimblewick" "$dir/second/clone/of/the/game")
clone_umasks=(022 077)
clone_zones=(UTC Pacific/Auckland)
clone_locales=(C.UTF-8 C)

# shellcheck source=scripts/logged.sh
source "$BRIMBLEWICK_ROOT/scripts/logged.sh"

# build_clone FOLDER BUILD: BUILD in FOLDER, as clone $clone.
build_clone() {
    umask "${clone_umasks[clone]}" && cd "$1" &&
        TZ=${clone_zones[clone]} LC_ALL=${clone_locales[clone]} "$2"
}

build_twice() {
    local repository=$1 build=$2 commit
    commit=$(git -C "$repository" rev-parse --verify HEAD) ||
        fail_now "$repository is no git checkout with a commit"
    SOURCE_DATE_EPOCH=$(git -C "$repository" log -1 --format=%ct "$commit")
    export SOURCE_DATE_EPOCH
    echo "Building $commit twice, SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"
    for clone in 0 1; do
        local folder=${clones[clone]}
        echo "=== clone $clone in $folder: umask ${clone_umasks[clone]}," \
            "TZ=${clone_zones[clone]}, LC_ALL=${clone_locales[clone]}"
        mkdir -p "$(dirname "$folder")"
        git clone --quiet --no-hardlinks "$repository" "$folder"
        git -C "$folder" checkout --quiet "$commit"
        logged "$folder.log" "FAIL: the build in $folder failed" build_clone "$folder" "$build" ||
            exit 1
    done
}

same_bytes() {
    cmp -s "$1" "$2" && return 0
    fail "$1 and $2 differ"
    ! declare -F show_difference >/dev/null || show_difference "$1" "$2"
}
