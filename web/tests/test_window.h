// The browser test programs' window: a class registered for it, a window of
// the game's size (500 x 500) at the page's top left, and a double-buffered
// the game's pixel format on it.
#pragma once

#include "game_pixel_format.h"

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

// Chooses and sets the game's pixel format.
inline void set_opengl_pixel_format(HDC dc)
{
    const PIXELFORMATDESCRIPTOR pfd = test_support::game_pixel_format();
    SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
}
