// The refresh rate of the display output that shows a window, from XRandR.
#pragma once

#include "x11_display.h"

// In hertz: the rate of the output (CRTC) that holds the window's centre,
// or of the first lit one when none does. 0 when no rate is known: no
// RandR 1.2 on the server, or modes without timings (as under Xvfb).
double x11_refresh_rate(X11Display &x, Window window);
