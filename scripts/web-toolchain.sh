# shellcheck shell=bash
# Running Debian's Emscripten. Sourced by build-web.sh and test.sh.

# web_cmake ARG...: cmake with Emscripten's toolchain (emcmake) for a
# configure, plain cmake otherwise. Emscripten's optimising passes run
# node with the JavaScript modules Debian packages apart from node itself,
# so NODE_PATH points at them.
web_cmake() {
    if [ "${1:-}" = --build ]; then
        NODE_PATH=/usr/share/nodejs cmake "$@"
    else
        NODE_PATH=/usr/share/nodejs emcmake cmake "$@"
    fi
}

# web_node_modules: installs the npm packages the browser tests drive
# Chromium with (puppeteer-core, pinned with every dependency's hash in
# web/tests/package-lock.json) into the user's cache unless they are there
# from the same lock file, and prints the folder that holds them. npm's own
# download cache stays in the same place.
web_node_modules() {
    local cache="${XDG_CACHE_HOME:-$HOME/.cache}/brimblewick/web-test-node"
    local tests="$BRIMBLEWICK_ROOT/web/tests"
    if ! command -v npm >/dev/null; then
        ensure_packages npm
    fi
    mkdir -p "$cache"
    (
        flock 8
        if ! cmp -s "$tests/package-lock.json" "$cache/package-lock.json" ||
            [ ! -d "$cache/node_modules/puppeteer-core" ]; then
            cp "$tests/package.json" "$tests/package-lock.json" "$cache/"
            (cd "$cache" && npm ci --ignore-scripts --no-audit --no-fund --cache "$cache/npm-cache") >&2
        fi
    ) 8>"$cache/lock"
    echo "$cache/node_modules"
}
