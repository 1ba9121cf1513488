// The page's pixel formats: a canvas offers one, WebGL 1's default drawing
// buffer: double-buffered RGBA, 8 bits a channel, no alpha shown, a 16-bit
// depth buffer.
#include "window_system.h"

int system_pixel_format_count() { return 1; }

PixelFormatInfo describe_system_pixel_format(int)
{
    PixelFormatInfo info{};
    PIXELFORMATDESCRIPTOR &pfd = info.pfd;
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_SWAP_EXCHANGE;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cRedBits = pfd.cGreenBits = pfd.cBlueBits = 8;
    pfd.cRedShift = 16, pfd.cGreenShift = 8, pfd.cBlueShift = 0;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    info.screen_depth = true;
    return info;
}

int system_pixel_formats_near(const PIXELFORMATDESCRIPTOR &, int *near, int capacity)
{
    if (capacity < 1)
        return 0;
    near[0] = 1;
    return 1;
}

// The canvas shows the one format's pixels as it is.
bool set_system_pixel_format(Win32Window &, int) { return true; }
