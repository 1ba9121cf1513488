# shellcheck shell=bash
# lintian for the package checks, unpacked into the cache folder instead of
# installed: on a machine whose perl is older than the one lintian's Perl
# modules were built against (the first Debian 12 images have such a perl),
# installing lintian would upgrade perl, and the scripts upgrade nothing.
# The unpacked lintian runs on the machine's own perl, with its modules and
# their libraries from the cache. Sourced by tests/package/package_test.sh.

source "$(dirname "${BASH_SOURCE[0]}")/windows-glut.sh"

# The machine's own copies are used of these: the C and C++ run-times and
# perl itself (the modules need only its interface, perlapi-5.36.0).
LINTIAN_FROM_THE_MACHINE=(libc6 libgcc-s1 libstdc++6 perl-base perl libperl5.36 perl-modules-5.36)

# Makes the private lintian unless it is there already, and prints the path
# of the program that runs it. On failure it says in one line what went
# wrong (the details are in $WINDOWS_CACHE/lintian.log) and leaves nothing
# half made.
lintian_program() (
    local root="$WINDOWS_CACHE/lintian" multiarch
    multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    local stamp="lintian without ${LINTIAN_FROM_THE_MACHINE[*]} in $root"
    lock_windows_cache
    if [ "$(cat "$root/BRIMBLEWICK" 2>/dev/null)" = "$stamp" ]; then
        echo "$root/bin/lintian"
        return 0
    fi

    local work log="$WINDOWS_CACHE/lintian.log" retry="fix that and run './test.sh package' again"
    rm -rf "$WINDOWS_CACHE"/lintian.??????
    work=$(mktemp -d "$WINDOWS_CACHE/lintian.XXXXXX") ||
        { echo "test: no room for the private lintian in $WINDOWS_CACHE; $retry" >&2; exit 1; }
    trap 'rm -rf "$work"' EXIT
    fail() {
        echo "test: could not make the private lintian: $1; $retry (details: $log)" >&2
        rm -rf "$work"
        exit 1
    }
    echo "Unpacking lintian into $root (about 30 MB to download)" >&2
    : >"$log"

    local apt="$work/apt" files="$work/root"
    mkdir -p "$files"
    private_apt_setup "$apt" ||
        fail "apt knows no Debian package source (has 'apt-get update' been run?)"
    local private_apt=(private_apt "$apt")
    "${private_apt[@]}" update >>"$log" 2>&1 ||
        fail "the Debian mirror could not be reached for the package lists"
    "${private_apt[@]}" install --download-only -y --no-install-recommends lintian >>"$log" 2>&1 ||
        fail "lintian and its modules could not be downloaded (network, or space in $WINDOWS_CACHE)"

    local deb name skip
    for deb in "$apt/cache/archives"/*.deb; do
        name=$(dpkg-deb -f "$deb" Package)
        for skip in "${LINTIAN_FROM_THE_MACHINE[@]}"; do
            [ "$name" != "$skip" ] || continue 2
        done
        dpkg -x "$deb" "$files" 2>>"$log" ||
            fail "unpacking $(basename "$deb") failed (space in $WINDOWS_CACHE?)"
    done
    rm -rf "$files/usr/share/doc" "$files/usr/share/man" "$files/usr/share/locale"
    [ -f "$files/usr/share/lintian/bin/lintian" ] || fail "the unpacked packages have no lintian"

    # The machine's perl with the unpacked modules and their libraries; the
    # programs lintian runs are the machine's where it has them.
    mkdir -p "$files/bin"
    cat >"$files/bin/lintian" <<EOF
#!/bin/sh
# The private lintian (made by Brimblewick's test.sh).
root="$root"
export PERL5LIB="\$root/usr/share/perl5:\$root/usr/lib/$multiarch/perl5/5.36\${PERL5LIB:+:\$PERL5LIB}"
export LD_LIBRARY_PATH="\$root/usr/lib/$multiarch\${LD_LIBRARY_PATH:+:\$LD_LIBRARY_PATH}"
export PATH="\$PATH:\$root/usr/bin"
exec /usr/bin/perl "\$root/usr/share/lintian/bin/lintian" "\$@"
EOF
    chmod +x "$files/bin/lintian"
    echo "$stamp" >"$files/BRIMBLEWICK"

    rm -rf "$root"
    mv "$files" "$root" || fail "moving it into $root failed"
    if ! "$root/bin/lintian" --version >>"$log" 2>&1; then
        rm -rf "$root"
        echo "test: the private lintian does not start; $retry (details: $log)" >&2
        exit 1
    fi
    echo "$root/bin/lintian"
)
