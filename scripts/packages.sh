# Debian packages the game needs, and a helper that installs whichever are
# missing. Sourced by play.sh, test.sh, package.sh and build-windows.sh.

# Building and playing the game; rsvg-convert (librsvg2-bin) draws the menu
# icon's PNG from its SVG.
BUILD_PACKAGES=(
    cmake g++ make pkg-config
    libx11-dev libgl-dev libglu1-mesa-dev freeglut3-dev
    libgl1-mesa-dri
    librsvg2-bin
)

# Running the tests: a virtual X server with XTest input, GoogleTest, Google
# Benchmark (so that the benchmarks build with the tests), and the
# tools the packaging and terminal tests drive.
TEST_PACKAGES=(
    libgtest-dev libgmock-dev
    xvfb libxtst-dev libxdamage-dev
    tmux
    desktop-file-utils file
    libbenchmark-dev
)

# Running the benchmarks (bench.sh): callgrind counts the instructions.
BENCH_PACKAGES=(
    valgrind
)

# Making the Debian package (package.sh and the package test stage): CPack's
# DEB generator reads the executables with file and has dpkg-shlibdeps
# (dpkg-dev) work out the package's dependencies.
PACKAGING_PACKAGES=(
    dpkg-dev file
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

# Installs every named package that is not installed yet, through sudo when
# not run as root. Package lists are refreshed once, only if something is
# missing.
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
            echo "These packages are missing and sudo is not available: ${missing[*]}" >&2
            return 1
        }
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    # Another package manager at work (an unattended upgrade, say) is waited
    # for rather than failed on.
    local wait_for_lock=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${wait_for_lock[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait_for_lock[@]}" install -y -qq \
        --no-install-recommends \
        "${missing[@]}"
}
