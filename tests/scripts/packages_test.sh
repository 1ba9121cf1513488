#!/usr/bin/env bash
# scripts/packages.sh against a stand-in apt-get: it waits for a held package
# lists lock and dpkg lock and says so, gives up with one error naming the
# lock, and without root or sudo names what to install before running
# anything.
#
#   tests/scripts/packages_test.sh PATH-OF-packages.sh
set -u
packages_sh=$(realpath "$1")
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/../shell_check.sh"

# A PATH of the few tools the script uses, with stand-ins for dpkg-query
# (of the packages named, none is installed; of the machine's, only
# librsvg2-2 2.5-1, from the source librsvg), apt-cache (librsvg2-bin, from
# librsvg, is to be had at 2.5-1 and 2.5-2), id (the user's id is $FAKE_UID)
# and apt-get, which logs its arguments, fails on a held lock while
# $dir/lists-busy or $dir/dpkg-busy hold a count above 0, simulates an
# upgrade of perl-base while $dir/upgrades exists, and says on standard
# error what debconf says when it installs without apt-utils.
mkdir "$dir/bin"
for tool in grep sed head cat mktemp rm sleep env awk tr; do
    ln -s "$(command -v "$tool")" "$dir/bin/$tool"
done
cat >"$dir/bin/dpkg-query" <<FAKE
#!$BASH
[ "\$#" -eq 2 ] && [ "\$1" = -W ] || exit 1
echo "librsvg 2.5-1 ii "
FAKE
cat >"$dir/bin/apt-cache" <<FAKE
#!$BASH
case "\$*" in
"show --no-all-versions librsvg2-bin") echo "Source: librsvg" ;;
"madison librsvg2-bin") printf ' librsvg2-bin | %s | http://mirror suite/main amd64 Packages\\n' 2.5-2 2.5-1 ;;
esac
FAKE
printf '#!%s\necho "$FAKE_UID"\n' "$BASH" >"$dir/bin/id"
cat >"$dir/bin/apt-get" <<FAKE
#!$BASH
echo "\$*" >>"$dir/apt.log"
busy() { # file: true while its count is above 0, counting down
    local n; n=\$(cat "\$1" 2>/dev/null || echo 0)
    [ "\$n" -gt 0 ] || return 1
    echo \$((n - 1)) >"\$1"
}
case "\$*" in
*--simulate*) [ -e "$dir/upgrades" ] &&
    echo "Inst perl-base [5.36.0-7+deb12u2] (5.36.0-7+deb12u4 Debian-Security:12/stable-security [amd64])"
    exit 0 ;;
*update*) busy "$dir/lists-busy" && {
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 42 (apt-get)" >&2
    exit 100; } ;;
*install*) busy "$dir/dpkg-busy" && {
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 42 (unattended-upgr)" >&2
    echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
    exit 100; }
    echo "debconf: delaying package configuration, since apt-utils is not installed" >&2 ;;
esac
exit 0
FAKE
printf '#!%s\nexec "$@"\n' "$BASH" >"$dir/sudo"
chmod +x "$dir/bin/"* "$dir/sudo"

# Runs ensure_packages on the packages named (foo and bar by default) as the
# user $1, waiting $2 seconds for locks; stderr goes to $dir/err.
ensure() {
    rm -f "$dir/apt.log"
    env -i PATH="$dir/bin" FAKE_UID="$1" BRIMBLEWICK_APT_LOCK_WAIT="$2" "$BASH" -c \
        'set -euo pipefail; source "$0"; shift; ensure_packages "$@"' "$packages_sh" \
        -- "${@:3}" >/dev/null 2>"$dir/err"
}

# Not root and no sudo: one line naming the packages and the command.
ensure 1000 600 foo bar && fail "no sudo: succeeded"
[ "$(wc -l <"$dir/err")" -eq 1 ] || fail "no sudo: not one line: $(cat "$dir/err")"
grep -q 'foo bar.*apt-get install foo bar' "$dir/err" || fail "no sudo: $(cat "$dir/err")"
[ ! -e "$dir/apt.log" ] || fail "no sudo: apt-get ran"

# Root, with the lists lock held for two tries and the dpkg lock for one:
# both are waited for, each with a line saying so, and nothing else reaches
# standard error (apt's chatter goes with its other output).
echo 2 >"$dir/lists-busy"
echo 1 >"$dir/dpkg-busy"
ensure 0 600 foo bar || fail "held locks: failed: $(cat "$dir/err")"
grep -q '^Waiting for /var/lib/apt/lists/lock' "$dir/err" || fail "lists lock: $(cat "$dir/err")"
grep -q '^Waiting for /var/lib/dpkg/lock-frontend' "$dir/err" || fail "dpkg lock: $(cat "$dir/err")"
[ "$(grep -c . "$dir/err")" -eq 2 ] || fail "held locks: more than the two lines: $(cat "$dir/err")"
grep -q 'install.*DPkg::Lock::Timeout=[1-9]' "$dir/apt.log" ||
    fail "install did not wait for the dpkg lock: $(cat "$dir/apt.log")"

# A lock that stays held: one error naming it, and a failure.
echo 1000 >"$dir/lists-busy"
ensure 0 3 foo bar && fail "lock held throughout: succeeded"
grep -q '^error: .*/var/lib/apt/lists/lock' "$dir/err" || fail "no error naming the lock: $(cat "$dir/err")"
grep -q 'install' "$dir/apt.log" && fail "installed with the lists lock held"

# Packages that need a newer version of one already installed: a line
# naming it comes before the installation.
echo 0 >"$dir/lists-busy"
touch "$dir/upgrades"
ensure 0 600 foo bar || fail "upgrade: failed: $(cat "$dir/err")"
grep -q '^note: .*also upgrades .*: perl-base$' "$dir/err" || fail "upgrade: $(cat "$dir/err")"
grep -q -- '-y.*install' "$dir/apt.log" || fail "upgrade: not installed: $(cat "$dir/apt.log")"
rm "$dir/upgrades"

# A tool beside a library of the same source is asked for at the library's
# version, not at the newest one.
ensure 0 600 librsvg2-bin foo || fail "same source: failed: $(cat "$dir/err")"
grep -q -- '-y.*install.* librsvg2-bin=2.5-1 foo' "$dir/apt.log" ||
    fail "same source: not at the installed version: $(cat "$dir/apt.log")"

finish
