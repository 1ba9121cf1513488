# shellcheck shell=bash
# lintian for the package checks, unpacked into the cache folder instead of
# installed: on a machine whose perl is older than the one lintian's Perl
# modules were built against (the first Debian 12 images have such a perl),
# installing lintian would upgrade perl, and the scripts upgrade nothing.
# The unpacked lintian runs on the machine's own perl, with its modules and
# their libraries from the cache. Sourced by tests/package/package_test.sh.

source "$(dirname "${BASH_SOURCE[0]}")/cache.sh"
source "$(dirname "${BASH_SOURCE[0]}")/private-apt.sh"

# The machine's own copies are used of these: the C and C++ run-times and
# perl itself (the modules need only its interface, perlapi-5.36.0).
LINTIAN_FROM_THE_MACHINE=(libc6 libgcc-s1 libstdc++6 perl-base perl libperl5.36 perl-modules-5.36)

# lintian_wrapper ROOT MULTIARCH: the program that runs the lintian unpacked
# in ROOT on the machine's perl. The unpacked modules' libraries are on the
# library path of that perl alone: the module ROOT/brimblewick/
# CallersLibraryPath.pm gives the programs lintian starts (gpgv, objdump,
# dpkg-deb...) the caller's LD_LIBRARY_PATH back, so that they load the
# machine's libraries. The programs it starts are the machine's where it
# has them.
lintian_wrapper() {
    local root=$1 multiarch=$2
    cat <<WRAPPER
#!/bin/sh
# The private lintian (made by Brimblewick's test.sh).
root="$root"
export PERL5LIB="\$root/usr/share/perl5:\$root/usr/lib/$multiarch/perl5/5.36\${PERL5LIB:+:\$PERL5LIB}"
export PATH="\$PATH:\$root/usr/bin"
if [ -n "\${LD_LIBRARY_PATH+set}" ]; then
    export BRIMBLEWICK_CALLERS_LIBRARY_PATH="\$LD_LIBRARY_PATH"
fi
LD_LIBRARY_PATH="\$root/usr/lib/$multiarch\${LD_LIBRARY_PATH:+:\$LD_LIBRARY_PATH}" \\
    exec /usr/bin/perl -I"\$root/brimblewick" -MCallersLibraryPath \\
    "\$root/usr/share/lintian/bin/lintian" "\$@"
WRAPPER
}

# The module the wrapper loads into perl before lintian: perl's own loader
# read the library path when perl started, so that path is taken out of the
# environment the programs lintian starts inherit.
lintian_library_path_module() {
    cat <<'MODULE'
package CallersLibraryPath;
# Made by Brimblewick's test.sh: the programs lintian starts get the
# library path of lintian's caller, not the one of the unpacked libraries.
if (exists $ENV{BRIMBLEWICK_CALLERS_LIBRARY_PATH}) {
    $ENV{LD_LIBRARY_PATH} = delete $ENV{BRIMBLEWICK_CALLERS_LIBRARY_PATH};
} else {
    delete $ENV{LD_LIBRARY_PATH};
}
1;
MODULE
}

# lintian_make SCRATCH: downloads lintian and its closure with a private
# apt configuration and unpacks it, without what the machine has of its
# own, into SCRATCH/tree, with its wrapper in bin/lintian.
lintian_make() (
    local scratch=$1 log="$BRIMBLEWICK_CACHE/lintian.log" multiarch
    local retry="fix that and run './test.sh package' again"
    fail() {
        echo "test: could not make the private lintian: $1; $retry (details: $log)" >&2
        exit 1
    }
    multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    echo "Unpacking lintian into $BRIMBLEWICK_CACHE/lintian (about 30 MB to download)" >&2
    : >"$log"

    local apt="$scratch/apt" files="$scratch/tree"
    mkdir -p "$files"
    private_apt_setup "$apt" ||
        fail "apt knows no Debian package source (has 'apt-get update' been run?)"
    private_apt "$apt" update >>"$log" 2>&1 ||
        fail "the Debian mirror could not be reached for the package lists"
    private_apt "$apt" install --download-only -y --no-install-recommends lintian >>"$log" 2>&1 ||
        fail "lintian and its modules could not be downloaded (network, or space in $BRIMBLEWICK_CACHE)"
    unpack_packages "$apt/cache/archives" "$files" "$scratch/made" "${LINTIAN_FROM_THE_MACHINE[@]}" \
        2>>"$log" || fail "unpacking the packages failed (space in $BRIMBLEWICK_CACHE?)"
    [ -f "$files/usr/share/lintian/bin/lintian" ] || fail "the unpacked packages have no lintian"

    mkdir -p "$files/bin" "$files/brimblewick"
    lintian_wrapper "$BRIMBLEWICK_CACHE/lintian" "$multiarch" >"$files/bin/lintian"
    chmod +x "$files/bin/lintian"
    lintian_library_path_module >"$files/brimblewick/CallersLibraryPath.pm"
)

# Makes the private lintian unless it is there, current and whole, and
# prints the path of the program that runs it. On failure it says in one
# line what went wrong (the details are in $BRIMBLEWICK_CACHE/lintian.log)
# and leaves nothing half made.
lintian_program() {
    local root wanted
    wanted="$(cache_recipe lintian_make lintian_wrapper lintian_library_path_module \
        private_apt_setup private_apt debian_source_entries copy_source_entry unpack_packages)
without ${LINTIAN_FROM_THE_MACHINE[*]}"
    root=$(cache_tree lintian "$wanted" cache_newer_packages lintian_make) || return 1
    if ! "$root/bin/lintian" --version >>"$BRIMBLEWICK_CACHE/lintian.log" 2>&1; then
        rm -rf "$root"
        echo "test: the private lintian does not start; fix that and run './test.sh package'" \
            "again (details: $BRIMBLEWICK_CACHE/lintian.log)" >&2
        return 1
    fi
    echo "$root/bin/lintian"
}
