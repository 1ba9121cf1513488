// The pixel format the game's EnableOpenGL asks for (double-buffered RGBA,
// 32 colour bits, a 16-bit depth buffer), for the tests and the layer's
// demo that give their own windows the game's format: the one copy of the
// game's request outside src/main.cpp. tests/frontend/render_test.cpp
// checks that it is what the game asks for.
#pragma once

#include <windows.h>

namespace test_support
{

inline PIXELFORMATDESCRIPTOR game_pixel_format()
{
    PIXELFORMATDESCRIPTOR pfd;
    ZeroMemory(&pfd, sizeof pfd);
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

} // namespace test_support
