// Finding another client's window by its name, for the benchmarks' loops
// and the tests that drive a program's window from a connection of their
// own; and sending it a click straight, without XTest.
#pragma once

#include <X11/Xlib.h>

#include <string>

// The first window, searching the whole tree from the root, whose WM_NAME
// is name, or None. Windows that vanish while they are looked at are passed
// over, their errors ignored.
Window find_window_named(Display *display, const std::string &name);

// Sends a press and a release of the left button at the window's (x, y)
// straight to the window, and flushes.
void send_left_click(Display *display, Window window, int x, int y);
