// The X server's pixel formats: the GLX framebuffer configurations that
// draw to windows and have an X visual, numbered from 1 in the server's order.
#pragma once

#include "x11_display.h"

#include <GL/glx.h>

// The configuration of a 1-based pixel format, or nullptr.
GLXFBConfig fbconfig_of_pixel_format(X11Display &x, int format);

// Reads the server's configurations, once per connection; every pixel-format
// call reads them on first use. CreateWindowExA reads them before it makes
// its window: the OpenGL library's start-up takes a while and does not
// survive losing the connection midway, so it happens before any window is
// on screen for anyone to close.
void read_pixel_formats(X11Display &x);
