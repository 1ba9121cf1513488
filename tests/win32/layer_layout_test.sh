#!/usr/bin/env bash
# The Win32 layer's shape: every call of include/windows.h is defined once,
# in the shared code (src/), whichever backend a build links; and the shared
# code knows no window system, driver or operating system: it includes no
# X11, GLX, Emscripten or WebGL header and no backend's own, no system
# header at all but the C++ library's and the layer's own <windows.h> (so
# none of POSIX's), reads no environment variable, and has no conditional
# on a window system or an operating system.
#
#   tests/win32/layer_layout_test.sh PROJECT_ROOT
set -u
root=$1
shared=$root/win32/src
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/../shell_check.sh"

# The backends, and what they share apart from the shared code (posix/):
# every folder of win32/ but the shared code and the API's headers.
backends=()
for folder in "$root"/win32/*/; do
    folder=${folder%/}
    case ${folder##*/} in
    src | include) ;;
    *) backends+=("$folder") ;;
    esac
done
[ "${#backends[@]}" -ge 3 ] || fail_now "found only ${#backends[@]} backends in $root/win32"

# The calls: every function declared WINAPI, less the program's own WinMain.
mapfile -t calls < <(grep -v typedef "$root/win32/include/windows.h" |
    grep -oE 'WINAPI [A-Za-z_0-9]+\(' | sed 's/WINAPI //; s/($//' | grep -vx WinMain | sort -u)
[ "${#calls[@]}" -gt 30 ] || fail "found only ${#calls[@]} calls in windows.h"

shopt -s nullglob
sources=("$shared"/*.cpp)
for backend in "${backends[@]}"; do
    sources+=("$backend"/*.cpp)
done

for call in "${calls[@]}"; do
    # A definition: the declarator at the start of a line, not a declaration
    # ended by ");".
    mapfile -t files < <(grep -E "^[A-Za-z_][A-Za-z_0-9 *]*[ *]WINAPI $call\(" \
        "${sources[@]}" | grep -vE '\);\s*$' |
        cut -d: -f1 | sort -u)
    case ${#files[@]} in
    1) [ "$(dirname "${files[0]}")" = "$shared" ] ||
        fail "$call is defined in ${files[0]#"$root"/}, outside the shared code" ;;
    0) fail "$call is defined nowhere" ;;
    *) fail "$call is defined in ${#files[@]} files: ${files[*]#"$root"/}" ;;
    esac
done

window_system_headers='^#include [<"](X11/|GL/|EGL/|emscripten|GLES|webgl|x11_|glx_|dom_|webgl_|headless|posix_)'
if grep -nE "$window_system_headers" "$shared"/*.h "$shared"/*.cpp; then
    fail "the shared code includes a window system's or a backend's header (above)"
fi
# The C++ library's headers have no .h; <cstring> and the like stand for C's.
if grep -nE '^#\s*include\s*<[^>]*\.h>' "$shared"/*.h "$shared"/*.cpp | grep -v '<windows\.h>'; then
    fail "the shared code includes a system header, not the C++ library's (above)"
fi
if grep -nwE '(secure_getenv|getenv|environ|setenv|putenv)' "$shared"/*.h "$shared"/*.cpp; then
    fail "the shared code reads the environment (above): that is a backend's to read"
fi
conditionals='(__EMSCRIPTEN__|X11|GLX|Xlib|__linux__|__unix__|_POSIX|__APPLE__|_WIN32|__MINGW)'
if grep -nE "^#\s*(if|ifdef|ifndef|elif).*$conditionals" "$shared"/*.h "$shared"/*.cpp; then
    fail "the shared code has a conditional on a window system or an operating system (above)"
fi

[ "$failures" -ne 0 ] || echo "${#calls[@]} calls, each defined once in the shared code"
finish
