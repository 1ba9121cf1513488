# shellcheck shell=bash
# Debian packages the game needs, and a helper that installs whichever are
# missing. Sourced by play.sh, test.sh, package.sh, bench.sh,
# build-windows.sh and build-web.sh, which read the lists.
# shellcheck disable=SC2034 # the lists are read by the scripts that source this

# Building and playing the game; rsvg-convert (librsvg2-bin) draws the menu
# icon's PNG from its SVG.
BUILD_PACKAGES=(
    cmake g++ make pkg-config
    libx11-dev libxrandr-dev libgl-dev libglu1-mesa-dev freeglut3-dev
    libgl1-mesa-dri
    librsvg2-bin
)

# Running the tests: a virtual X server with XTest input, xauth for its
# cookie and xprop (x11-utils) to knock on it without one, GoogleTest, Google
# Benchmark (so that the benchmarks build with the tests), the tools the
# packaging and terminal tests drive, dpkg-dev, whose dpkg-source makes the
# cache test's source package, and shellcheck for the scripts.
TEST_PACKAGES=(
    libgtest-dev libgmock-dev
    xvfb xauth x11-utils libxtst-dev libxdamage-dev
    tmux
    desktop-file-utils file dpkg-dev
    libbenchmark-dev
    shellcheck
)

# Running the benchmarks (bench.sh): callgrind counts the instructions, and
# jq reads Google Benchmark's JSON report.
BENCH_PACKAGES=(
    valgrind jq
)

# Making the Debian package (package.sh and the package test stage): CPack's
# DEB generator reads the executables with file and has dpkg-shlibdeps
# (dpkg-dev) work out the package's dependencies. The package test checks
# it with appstreamcli (appstream) and man (man-db), reads the window's
# WM_CLASS with xprop (x11-utils), and clones the repository (git) for the
# reproducibility check. lintian is not installed but unpacked into the
# cache (scripts/private-lintian.sh): installing it can upgrade perl.
PACKAGING_PACKAGES=(
    dpkg-dev file
    appstream man-db x11-utils git
)

# Cross-building the Windows .exe files (build-windows.sh): the win32
# thread-model mingw-w64 compilers, dpkg-dev, which unpacks the GLUT
# source package, rsvg-convert (librsvg2-bin), which draws the program's
# icon sizes (cmake/windows-icon.sh puts them into one .ico file), and zip,
# which writes the release ZIPs.
WINDOWS_BUILD_PACKAGES=(
    g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32
    dpkg-dev
    librsvg2-bin
    zip
)

# The windows test stage: the cross-build, Wine to run the 64-bit .exe, git
# for the reproducibility check's clones, unzip, which the release check
# reads the ZIPs with, and xmllint (libxml2-utils) for the manifest. Only the 64-bit Wine: the 32-bit one needs i386 packages that
# would upgrade the base system's, so the tests unpack a private one
# (scripts/windows-wine.sh).
WINDOWS_PACKAGES=(
    "${WINDOWS_BUILD_PACKAGES[@]}"
    wine wine64
    git unzip libxml2-utils
)

# Building for the browser (build-web.sh): Debian's Emscripten (with its
# clang, binaryen and node) and python3 for the glyph table; dpkg-dev
# unpacks the GLUT source package, as for the Windows build; rsvg-convert
# (librsvg2-bin) draws the page's icons.
WEB_BUILD_PACKAGES=(
    emscripten cmake make python3
    dpkg-dev
    librsvg2-bin
)

# The web test stage: the browser build, GoogleTest's sources to build for
# the browser, and the three engines the page is played in: headless
# Chromium and Firefox ESR, driven by puppeteer-core from npm, and WebKitGTK,
# whose WebKitWebDriver (webkit2gtk-driver) drives its MiniBrowser
# (libwebkit2gtk-4.1-0) under Xvfb.
WEB_TEST_PACKAGES=(
    "${WEB_BUILD_PACKAGES[@]}"
    googletest
    chromium
    firefox-esr
    webkit2gtk-driver
)

# How long to wait for another package manager (an unattended upgrade, say)
# to let go of apt's and dpkg's locks, in seconds.
APT_LOCK_WAIT=${BRIMBLEWICK_APT_LOCK_WAIT:-600}

# Runs an apt-get command, waiting while another package manager holds the
# lock it needs. apt-get's own DPkg::Lock::Timeout waits for the dpkg locks
# only; the package lists lock that "apt-get update" takes fails at once. So
# the command is first tried without waiting, and when it fails on a lock,
# again every few seconds (with DPkg::Lock::Timeout for the rest of the time)
# until the lock is free or the time is up.
apt_get_waiting_for_locks() {
    local errors deadline=$((SECONDS + APT_LOCK_WAIT)) told="" lock status
    local how_long="$((APT_LOCK_WAIT / 60)) minutes"
    [ "$APT_LOCK_WAIT" -ge 120 ] || how_long="$APT_LOCK_WAIT seconds"
    errors=$(mktemp)
    while :; do
        status=0
        "$@" -o DPkg::Lock::Timeout=$((told ? deadline - SECONDS : 0)) 2>"$errors" || status=$?
        lock=$(sed -n 's/.*Could not get lock \(\/[^ ]*[^ .]\).*/\1/p' "$errors" | head -n 1)
        # What apt-get says on standard error while it succeeds (debconf's
        # notice that apt-utils is missing, warnings) is chatter: it goes to
        # standard output with the rest of apt's, an error's to standard error.
        if [ "$status" -eq 0 ]; then
            cat "$errors"
            rm -f "$errors"
            return 0
        fi
        if [ -z "$lock" ]; then
            cat "$errors" >&2
            rm -f "$errors"
            return "$status"
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            rm -f "$errors"
            echo "error: another package manager still holds $lock after $how_long; try again when it has finished" >&2
            return 1
        fi
        if [ -z "$told" ]; then
            echo "Waiting for $lock, held by another package manager (up to $how_long)..." >&2
            told=1
        fi
        sleep 2
    done
}

# The missing packages as apt-get should be asked for them: each at the
# version of a package already installed from the same source, when that
# version is still to be had (a tool such as librsvg2-bin beside the library
# librsvg2-2 that the machine has), so that installing it does not pull in a
# newer library for the programs already on the machine.
versions_beside_installed() {
    local pkg source version installed
    installed=$(dpkg-query -W -f='${source:Package} ${Version} ${db:Status-Abbrev}\n' 2>/dev/null || true)
    for pkg in "$@"; do
        source=$(apt-cache show --no-all-versions "$pkg" 2>/dev/null |
            sed -n 's/^Source: \([^ ]*\).*/\1/p' | head -n 1)
        version=$(echo "$installed" | awk -v s="${source:-$pkg}" '$1 == s && $3 ~ /^ii/ { print $2; exit }')
        if [ -n "$version" ] && apt-cache madison "$pkg" 2>/dev/null |
            awk -F' *[|] *' '{ print $2 }' | grep -qxF -- "$version"; then
            echo "$pkg=$version"
        else
            echo "$pkg"
        fi
    done
}

# Installs every named package that is not installed yet, through sudo when
# not run as root. Package lists are refreshed once, only if something is
# missing. Without root and without sudo, says what to install and fails
# before anything else is done. Installed packages are upgraded only where
# the new ones cannot be had without it, and then it names them first.
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || {
            echo "error: these Debian packages are missing: ${missing[*]}; install them as root with: apt-get install ${missing[*]}" >&2
            return 1
        }
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    apt_get_waiting_for_locks "${sudo[@]}" apt-get update -qq
    local wanted plan upgrades
    mapfile -t wanted < <(versions_beside_installed "${missing[@]}")
    # Versions that apt cannot put together are left to apt to choose.
    plan=$(apt-get install --simulate --no-install-recommends "${wanted[@]}" 2>/dev/null) || {
        wanted=("${missing[@]}")
        plan=$(apt-get install --simulate --no-install-recommends "${wanted[@]}" 2>/dev/null) || true
    }
    # A simulation lists an upgrade as "Inst NAME [INSTALLED] (NEW ...)".
    upgrades=$(echo "$plan" | sed -n 's/^Inst \([^ ]*\) \[.*/\1/p' | tr '\n' ' ')
    # NOTE: a package that cannot be had without newer versions of installed
    # ones (as lintian's Perl modules need a newer perl than the first Debian
    # 12 images have, which is why lintian is unpacked into the cache
    # instead) would make apt upgrade those; the line below says so first.
    if [ -n "$upgrades" ]; then
        echo "note: installing ${missing[*]} also upgrades packages already on this machine, which they need: ${upgrades% }" >&2
    fi
    # Through env, which sudo would not keep the variable from.
    apt_get_waiting_for_locks "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${wanted[@]}"
}
