#!/usr/bin/env bash
# The private apt configuration (scripts/private-apt.sh) trusts signatures
# alone: the options of the machine's sources that waive them are not
# copied, and each run refuses what is unsigned, insecure or out of date,
# against a stand-in apt-get. And the private lintian
# (scripts/private-lintian.sh) puts its unpacked libraries on the library
# path of the perl that runs it, not on that of the programs it starts.
#
#   tests/scripts/private_apt_test.sh PATH-OF-scripts
set -u
scripts=$(realpath "$1")
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/../shell_check.sh"
source "$scripts/private-lintian.sh"

# Source entries as a machine may have them: one-line entries and stanzas,
# with options that waive signature checks in every spelling apt takes.
cat >"$dir/debian.list" <<'EOF'
# The mirror
deb [trusted=yes] http://mirror.test/debian bookworm main
deb [ arch=amd64 Trusted=yes signed-by=/usr/share/keyrings/test.gpg allow-insecure=yes ] http://mirror.test/debian bookworm-updates main
deb [check-valid-until=no allow-weak=yes allow-downgrade-to-insecure=yes trusted-=yes] http://snapshot.test/debian bookworm main
deb http://plain.test/debian bookworm main
EOF
cat >"$dir/debian.sources" <<'EOF'
# The mirror, as stanzas

Types: deb
URIs: http://mirror.test/debian
Suites: bookworm
Components: main
Trusted: yes
Architectures: amd64
Check-Valid-Until: no
Allow-Insecure: yes
allow-weak: yes
Allow-Downgrade-To-Insecure: yes
Signed-By: /usr/share/keyrings/test.gpg
EOF
# entry FILE NUMBER TYPE EXPECTED
entry() {
    local got
    got=$(copy_source_entry "$1" "$2" "$3")
    [ "$got" = "$4" ] || fail "$(basename "$1") entry $2 as $3: got '$got', expected '$4'"
}
entry "$dir/debian.list" 2 deb-src "deb-src http://mirror.test/debian bookworm main"
entry "$dir/debian.list" 3 deb \
    "deb [ arch=amd64  signed-by=/usr/share/keyrings/test.gpg  ] http://mirror.test/debian bookworm-updates main"
entry "$dir/debian.list" 4 deb "deb http://snapshot.test/debian bookworm main"
entry "$dir/debian.list" 5 deb-src "deb-src http://plain.test/debian bookworm main"
entry "$dir/debian.sources" 1 deb-src "Types: deb-src
URIs: http://mirror.test/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/test.gpg"

# Every run of the private apt-get refuses unsigned and insecure
# repositories and checks Valid-Until, whatever apt's own settings say.
mkdir "$dir/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/apt-get.args"\n' "$dir" >"$dir/bin/apt-get"
chmod +x "$dir/bin/apt-get"
PATH="$dir/bin:$PATH" private_apt "$dir/apt" update
for option in Acquire::AllowInsecureRepositories=false Acquire::AllowWeakRepositories=false \
    Acquire::AllowDowngradeToInsecureRepositories=false APT::Get::AllowUnauthenticated=false \
    Acquire::Check-Valid-Until=true; do
    grep -qxF -- "$option" "$dir/apt-get.args" || fail "the private apt-get runs without $option"
done

# The private lintian's wrapper, on a tree made here whose "lintian" is a
# perl script: the library path perl started with holds the unpacked
# libraries; a program lintian starts sees the caller's path (or none).
root=$dir/lintian
mkdir -p "$root/bin" "$root/brimblewick" "$root/usr/share/lintian/bin"
lintian_wrapper "$root" x86_64-linux-gnu >"$root/bin/lintian"
chmod +x "$root/bin/lintian"
lintian_library_path_module >"$root/brimblewick/CallersLibraryPath.pm"
cat >"$root/usr/share/lintian/bin/lintian" <<'EOF'
open(my $environ, '<', "/proc/$$/environ") or die;
my ($started) = grep { s/^LD_LIBRARY_PATH=// } split /\0/, do { local $/; <$environ> };
print "perl: ", $started // "unset", "\n";
system('sh', '-c', 'echo "tool: ${LD_LIBRARY_PATH-unset}"');
EOF
expected_perl="perl: $root/usr/lib/x86_64-linux-gnu"
out=$(env -u LD_LIBRARY_PATH "$root/bin/lintian")
[ "$out" = "$expected_perl"$'\n'"tool: unset" ] || fail "no library path of the caller's: $out"
out=$(LD_LIBRARY_PATH=/callers/lib "$root/bin/lintian")
[ "$out" = "$expected_perl:/callers/lib"$'\n'"tool: /callers/lib" ] || fail "the caller's library path: $out"

finish
