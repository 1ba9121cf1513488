// Finding another client's window and sending it input, for loops that
// drive the game's window from a connection of their own.
#pragma once

#include <X11/Xlib.h>

// The first window below the root (searching the whole tree) whose WM_NAME
// is name, or None.
Window find_window_named(Display *display, const char *name);

// Sends a press and a release of the left button at the window's (x, y)
// straight to the window, and flushes.
void send_left_click(Display *display, Window window, int x, int y);
