# Debian packages the game needs, and a helper that installs whichever are
# missing. Sourced by play.sh and test.sh.

# Building and playing the game.
BUILD_PACKAGES=(
    cmake g++ make pkg-config
    libx11-dev libgl-dev libglu1-mesa-dev freeglut3-dev
    libgl1-mesa-dri
)

# Running the tests: a virtual X server with XTest input, GoogleTest, and the
# tools the packaging and terminal tests drive.
TEST_PACKAGES=(
    libgtest-dev libgmock-dev
    xvfb libxtst-dev
    tmux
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
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}
