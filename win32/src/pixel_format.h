// The device's pixel formats: the GLX framebuffer configurations that draw
// to windows and have an X visual, numbered from 1 in the server's order.
#pragma once

#include "window_table.h"
#include "x11_display.h"

#include <GL/glx.h>

// The configuration of a 1-based pixel format, or nullptr.
GLXFBConfig fbconfig_of_pixel_format(X11Display &x, int format);
