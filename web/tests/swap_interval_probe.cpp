// The swap interval in the browser, found as a program finds it: through
// wglGetProcAddress once a context is current. Counts the browser's
// animation frames (a requestAnimationFrame loop of the page's own) that
// pass during 30 swaps at intervals 1, 2 and 0, prints them, and exits with
// status 0 when each is what its interval asks for: one frame a swap, two
// frames a swap, and next to none.
#include "test_window.h"

#include <windows.h>

#include <GL/gl.h>

#include <emscripten.h>

#include <cstdio>
#include <cstring>

namespace
{

int failures = 0;

void check(bool ok, const char *what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    if (!ok)
        ++failures;
}

int animation_frames() { return emscripten_run_script_int("Module.animationFrames"); }

// The animation frames that pass while the program swaps `swaps` times.
int frames_during_swaps(HDC dc, int swaps)
{
    const int start = animation_frames();
    for (int i = 0; i < swaps; ++i) {
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers(dc);
    }
    return animation_frames() - start;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    emscripten_run_script("Module.animationFrames = 0;"
                          "(function count() {"
                          "  Module.animationFrames++;"
                          "  requestAnimationFrame(count);"
                          "})();");
    HWND hwnd = create_test_window("SwapIntervalProbe", "Swap interval", WS_CAPTION | WS_SYSMENU,
                                   DefWindowProcA, NULL, instance);
    HDC dc = GetDC(hwnd);
    set_opengl_pixel_format(dc);

    check(wglGetProcAddress("wglSwapIntervalEXT") == NULL, "nothing is found before a context is current");
    HGLRC rc = wglCreateContext(dc);
    wglMakeCurrent(dc, rc);
    auto set_interval = reinterpret_cast<PFNWGLSWAPINTERVALEXTPROC>(
        reinterpret_cast<void (*)(void)>(wglGetProcAddress("wglSwapIntervalEXT")));
    auto get_interval = reinterpret_cast<PFNWGLGETSWAPINTERVALEXTPROC>(
        reinterpret_cast<void (*)(void)>(wglGetProcAddress("wglGetSwapIntervalEXT")));
    auto extensions = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGEXTPROC>(
        reinterpret_cast<void (*)(void)>(wglGetProcAddress("wglGetExtensionsStringEXT")));
    check(set_interval != NULL && get_interval != NULL && extensions != NULL,
          "wglGetProcAddress finds WGL_EXT_swap_control's functions");
    check(wglGetProcAddress("wglNoSuchFunctionEXT") == NULL &&
              GetLastError() == ERROR_PROC_NOT_FOUND,
          "and nothing for a name it does not know");
    if (set_interval == NULL || get_interval == NULL || extensions == NULL)
        return 1;
    check(std::strstr(extensions(), "WGL_EXT_swap_control") != NULL,
          "the extension string lists WGL_EXT_swap_control");
    check(get_interval() == 1, "the interval starts at 1");

    frames_during_swaps(dc, 3); // the first frames settle
    const int at_1 = frames_during_swaps(dc, 30);
    check(set_interval(2) && get_interval() == 2, "the interval is set to 2");
    const int at_2 = frames_during_swaps(dc, 30);
    check(set_interval(0) && get_interval() == 0, "the interval is set to 0");
    const int at_0 = frames_during_swaps(dc, 30);
    std::printf("30 swaps took %d animation frames at interval 1, %d at 2, %d at 0\n", at_1, at_2,
                at_0);
    check(at_1 >= 28 && at_1 <= 32, "interval 1: a frame a swap");
    check(at_2 >= 58 && at_2 <= 62, "interval 2: two frames a swap");
    check(at_0 <= 3, "interval 0: the swaps wait for no frame");
    check(!set_interval(-1) && GetLastError() == ERROR_INVALID_DATA, "a negative interval is refused");

    wglMakeCurrent(NULL, NULL);
    wglDeleteContext(rc);
    DestroyWindow(hwnd);
    return failures == 0 ? 0 : 1;
}
