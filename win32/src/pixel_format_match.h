// Pixel formats as the layer weighs them: their descriptions, and the
// choice of the one closest to a request, as ChoosePixelFormat makes it (a
// pure function over the descriptions, apart from any window system).
#pragma once

#include <windows.h>

// A format's description, and what the window system knows against it
// beyond the descriptor: drawbacks that rank it after the formats that meet
// a request as well without them (the first weighs more than the second).
struct PixelFormatInfo {
    PIXELFORMATDESCRIPTOR pfd;
    bool degraded = false;          // drawn slower, or less exactly, than the system's best
    bool off_display_depth = false; // of another colour depth than the display's
};

// The description of a double-buffered (or single-buffered) RGBA format of
// 8 bits a colour channel and no alpha, drawing to windows with OpenGL and
// exchanging its buffers when swapped, with a depth and stencil buffer of
// these sizes: what a window system offers that has no formats of its own
// to describe.
PixelFormatInfo rgb8_pixel_format(bool double_buffered, int depth_bits, int stencil_bits);

// The 1-based index of the best format for the request, or 0 when none
// draws to a window with OpenGL as asked.
int choose_pixel_format(const PIXELFORMATDESCRIPTOR &request, const PixelFormatInfo *formats,
                        int count);
