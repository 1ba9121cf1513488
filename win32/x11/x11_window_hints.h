// What a new window tells the window manager: its caption, class, size and
// position, decorations, input model and protocols.
#pragma once

#include "x11_display.h"

#include <windows.h>

struct WindowManagerRequest {
    const char *caption;    // in the ANSI code page, taken as Latin-1
    const char *class_name; // the Win32 class; WM_CLASS is the program's own
    DWORD style;
    int x, y;            // outer position, caption and frame included
    bool position_given; // false for CW_USEDEFAULT
    int width, height;   // the client area
};

void set_window_manager_hints(const X11Display &x, Window window,
                              const WindowManagerRequest &request);
