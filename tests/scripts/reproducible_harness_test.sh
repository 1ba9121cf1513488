#!/usr/bin/env bash
# The reproducibility tests' harness (tests/reproducible.sh) on a repository
# made for the test, whose build writes down what it sees: the two builds
# really run with different umasks, time zones and locales, the harness
# says what each ran with, and when they do not differ (both with one time
# zone and one locale) it ends the test, naming what was the same, before
# anything is compared.
#
#   tests/scripts/reproducible_harness_test.sh PATH-OF-reproducible.sh
set -u
harness=$(realpath "$1")
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/../shell_check.sh"
export GIT_CEILING_DIRECTORIES=$dir

mkdir "$dir/repo"
cat >"$dir/repo/build.sh" <<'BUILD'
#!/bin/sh
mkdir -p out && { umask; date -d "@$SOURCE_DATE_EPOCH" +%z; locale charmap; } >out/seen
BUILD
chmod +x "$dir/repo/build.sh"
git -C "$dir/repo" init --quiet
git -C "$dir/repo" add build.sh
# In November: New Zealand's summer time.
GIT_COMMITTER_DATE=@1700000000 GIT_AUTHOR_DATE=@1700000000 \
    git -C "$dir/repo" -c user.name=Test -c user.email=test@example.invalid \
    commit --quiet -m "the test's commit"

# shellcheck source=tests/reproducible.sh
source "$harness"

(build_twice "$dir/repo" ./build.sh) >"$dir/out" 2>&1 ||
    fail_now "two builds that differ failed: $(cat "$dir/out")"
seen=("${clones[0]}/out/seen" "${clones[1]}/out/seen")
[ "$(paste -sd ' ' "${seen[0]}")" = "0022 +0000 UTF-8" ] ||
    fail "the first build saw: $(paste -sd ' ' "${seen[0]}")"
[ "$(paste -sd ' ' "${seen[1]}")" = "0077 +1300 ANSI_X3.4-1968" ] ||
    fail "the second build saw: $(paste -sd ' ' "${seen[1]}")"
grep -qx "clone 1 was built with umask: 0077, time zone: NZDT +1300, locale: ANSI_X3.4-1968" \
    "$dir/out" || fail "what the second build ran with is not told: $(cat "$dir/out")"

# Both clones with the first's time zone and locale.
(
    clones=("$dir/same/one" "$dir/same/two/clone")
    clone_zones=(UTC UTC)
    clone_locales=(C.UTF-8 C.UTF-8)
    build_twice "$dir/repo" ./build.sh
) >"$dir/out" 2>&1 && fail "two builds with one time zone and locale passed: $(cat "$dir/out")"
for same in "time zone (UTC +0000)" "locale (UTF-8)"; do
    grep -qF "FAIL: both builds ran with the same $same" "$dir/out" ||
        fail "the same $same was not told: $(cat "$dir/out")"
done
! grep -qF "the same umask" "$dir/out" || fail "different umasks were taken for the same"

finish
