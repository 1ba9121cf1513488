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
# failed build ends the test. What each build ran under is noted as it
# starts, by a program started the way BUILD is ($folder.environment: the
# umask, the time zone's name and offset at the commit's time, the locale's
# character set); builds that did not differ in each end the test before
# anything is compared, as a comparison of them would prove nothing.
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
        TZ=${clone_zones[clone]} LC_ALL=${clone_locales[clone]} noted_build "$1.environment" "$2"
}

# noted_build FILE COMMAND: notes in FILE what COMMAND is about to run under,
# as a program it starts sees it, one line each: then runs COMMAND. (Chained
# with &&: it runs under logged's condition, where errexit is off.)
noted_build() {
    {
        echo "umask: $(umask)" &&
            echo "time zone: $(date -d "@$SOURCE_DATE_EPOCH" '+%Z %z')" &&
            echo "locale: $(locale charmap)"
    } >"$1" && "$2"
}

# expect_different_builds: each line of the two builds' notes differs.
expect_different_builds() {
    local notes=("${clones[0]}.environment" "${clones[1]}.environment") line same=0
    for clone in 0 1; do
        echo "clone $clone was built with $(paste -sd ',' "${notes[clone]}" | sed 's/,/, /g')"
    done
    [ "$(wc -l <"${notes[0]}")" -eq 3 ] && [ "$(wc -l <"${notes[1]}")" -eq 3 ] ||
        fail_now "a build's notes of what it ran under are incomplete"
    while IFS= read -r line; do
        fail "both builds ran with the same ${line%%:*} (${line#*: })"
        same=$((same + 1))
    done < <(LC_ALL=C comm -12 <(LC_ALL=C sort "${notes[0]}") <(LC_ALL=C sort "${notes[1]}"))
    [ "$same" -eq 0 ] || fail_now "the two builds did not differ as they must; nothing is compared"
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
    expect_different_builds
}

same_bytes() {
    cmp -s "$1" "$2" && return 0
    fail "$1 and $2 differ"
    ! declare -F show_difference >/dev/null || show_difference "$1" "$2"
}
