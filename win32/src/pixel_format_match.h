// Choosing the pixel format closest to a request, as ChoosePixelFormat
// does: a pure function over the formats' descriptions, apart from X.
#pragma once

#include <windows.h>

struct PixelFormatInfo {
    PIXELFORMATDESCRIPTOR pfd;
    bool slow;         // the driver marks it slow or non-conformant
    bool screen_depth; // its visual has the screen's depth
};

// The 1-based index of the best format for the request, or 0 when none
// draws to a window with OpenGL as asked.
int choose_pixel_format(const PIXELFORMATDESCRIPTOR &request, const PixelFormatInfo *formats,
                        int count);
