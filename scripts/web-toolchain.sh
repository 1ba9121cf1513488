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
