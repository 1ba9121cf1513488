# shellcheck shell=bash
# Running Debian's Emscripten, and the npm packages of the browser tests.
# Sourced by build-web.sh and test.sh.

source "$(dirname "${BASH_SOURCE[0]}")/cache.sh"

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

# web_npm_install SCRATCH: installs the packages of web/tests/package-lock.json
# with npm ci into SCRATCH/tree/node_modules, with no install scripts run;
# npm's own download cache is $BRIMBLEWICK_CACHE/npm-cache. npm writes
# node_modules/.package-lock.json when it has finished.
web_npm_install() {
    local tests="$BRIMBLEWICK_ROOT/web/tests" tree=$1/tree
    mkdir "$tree" && cp "$tests/package.json" "$tests/package-lock.json" "$tree/" &&
        (cd "$tree" && npm ci --ignore-scripts --no-audit --no-fund \
            --cache "$BRIMBLEWICK_CACHE/npm-cache") >&2 &&
        [ -f "$tree/node_modules/.package-lock.json" ]
}

# web_node_modules: installs the npm packages the browser tests drive
# Chromium with and check its pages against (puppeteer-core and axe-core,
# pinned with every dependency's hash in
# web/tests/package-lock.json) into the user's cache unless they are there,
# whole, from the same lock file and npm, and prints the folder that holds
# them. A tree whose npm ci did not finish has no stamp and is installed
# again (scripts/cache.sh).
web_node_modules() {
    local tree wanted
    if ! command -v npm >/dev/null; then
        ensure_packages npm
    fi
    wanted="$(cache_recipe web_npm_install)
lock $(sha256sum <"$BRIMBLEWICK_ROOT/web/tests/package-lock.json" | cut -d' ' -f1)
npm $(npm --version)"
    tree=$(cache_tree web-test-node "$wanted" "" web_npm_install) || return 1
    echo "$tree/node_modules"
}
