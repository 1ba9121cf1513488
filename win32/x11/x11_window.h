// A window's X side: the client area is an X window, with an OpenGL child
// once a pixel format needs one.
#pragma once

#include "window_table.h"

#include <X11/Xlib.h>

struct SystemWindow {
    Window x_window;      // the client area
    Window gl_window;     // the OpenGL drawable once a pixel format is set:
                          // x_window itself, or a child filling the client
                          // area when x_window's visual cannot show it
    Colormap gl_colormap; // the child's colormap, or None
    GC gc;                // for filling the background
};

// The live window whose client area or OpenGL drawable is this X window.
Win32Window *window_from_x_window(Window x_window);
