// The browser test programs' window: a class registered for it, a window of
// the game's size (500 x 500) at the page's top left, and a double-buffered
// OpenGL pixel format on it.
#pragma once

#include <windows.h>

// Registers the class and makes the window, with WS_POPUP | WS_VISIBLE and
// the style's other bits; NULL when either fails.
inline HWND create_test_window(const char *class_name, const char *caption, DWORD style,
                               WNDPROC procedure, HBRUSH background, HINSTANCE instance)
{
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hbrBackground = background;
    wc.lpszClassName = class_name;
    RegisterClassA(&wc);
    return CreateWindowExA(0, class_name, caption, WS_POPUP | WS_VISIBLE | style, 0, 0, 500, 500,
                           NULL, NULL, instance, NULL);
}

// Chooses and sets a double-buffered RGBA pixel format with at least these
// colour bits.
inline void set_opengl_pixel_format(HDC dc, BYTE colour_bits)
{
    PIXELFORMATDESCRIPTOR pfd;
    ZeroMemory(&pfd, sizeof pfd);
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.cColorBits = colour_bits;
    SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
}
