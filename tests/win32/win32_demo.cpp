// A small program written only against the Win32 API and OpenGL, to show
// the layer working as a whole: a 500 x 500 window with a caption, in the
// game's pixel format (tests/support/game_pixel_format.h, which uses the
// API alone), cleared in a colour that clicks and keys change, and ended by
// its close request (or Escape) with exit code 0. It reports what it handled on standard
// output, one line each, for the test that drives it.
#include "game_pixel_format.h"

#include <windows.h>

#include <GL/gl.h>

#include <cstdio>

namespace
{

float colour[3] = {0.0f, 0.0f, 1.0f}; // blue until something happens

void say(const char *format, int a = 0, int b = 0)
{
    std::printf(format, a, b);
    std::printf("\n");
    std::fflush(stdout);
}

// One line on standard error, what failed and the system's text for why.
int fail(const char *what)
{
    char why[256];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL,
                                  GetLastError(), 0, why, sizeof why, NULL);
    while (length > 0 && (why[length - 1] == '\r' || why[length - 1] == '\n'))
        --length;
    std::fprintf(stderr, "win32_demo: %s: %.*s\n", what, static_cast<int>(length), why);
    return 1;
}

void set_colour(float red, float green, float blue)
{
    colour[0] = red, colour[1] = green, colour[2] = blue;
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        say("close");
        PostQuitMessage(0);
        return 0;
    case WM_LBUTTONDOWN:
        say("click %d %d", LOWORD(lParam), HIWORD(lParam));
        set_colour(0.0f, 1.0f, 0.0f);
        return 0;
    case WM_KEYDOWN:
        say("key 0x%02X", static_cast<int>(wParam));
        if (wParam == 'R')
            set_colour(1.0f, 0.0f, 0.0f);
        if (wParam == VK_ESCAPE)
            PostQuitMessage(0);
        return 0;
    case WM_CHAR:
        say("char %d", static_cast<int>(wParam));
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(NULL, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "Win32Demo";
    RegisterClassA(&wc);

    HWND hwnd = CreateWindowExA(0, "Win32Demo", "Win32 layer demo",
                                WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 0, 0, 500, 500,
                                NULL, NULL, instance, NULL);
    if (hwnd == NULL)
        return fail("cannot create the window");

    HDC hdc = GetDC(hwnd);
    const PIXELFORMATDESCRIPTOR pfd = test_support::game_pixel_format();
    SetPixelFormat(hdc, ChoosePixelFormat(hdc, &pfd), &pfd);
    HGLRC hglrc = wglCreateContext(hdc);
    if (hglrc == NULL || !wglMakeCurrent(hdc, hglrc))
        return fail("cannot draw in the window with OpenGL");
    say("ready");

    MSG msg = {};
    bool quit = false;
    while (!quit) {
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
            } else {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        glClearColor(colour[0], colour[1], colour[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers(hdc);
    }

    wglMakeCurrent(NULL, NULL);
    wglDeleteContext(hglrc);
    ReleaseDC(hwnd, hdc);
    DestroyWindow(hwnd);
    say("exit");
    return static_cast<int>(msg.wParam);
}
