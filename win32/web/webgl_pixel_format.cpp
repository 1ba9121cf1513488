// The page's pixel formats: a canvas offers one, WebGL 1's default drawing
// buffer: double-buffered RGBA, 8 bits a channel, no alpha shown, a 16-bit
// depth buffer.
#include "window_system.h"

int system_pixel_format_count() { return 1; }

PixelFormatInfo describe_system_pixel_format(int) { return rgb8_pixel_format(true, 16, 0); }

int system_pixel_formats_near(const PIXELFORMATDESCRIPTOR &, int *near, int capacity)
{
    if (capacity < 1)
        return 0;
    near[0] = 1;
    return 1;
}

// The canvas shows the one format's pixels as it is.
bool set_system_pixel_format(Win32Window &, int) { return true; }
