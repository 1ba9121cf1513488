// The X cursors that show the system's cursors.
#pragma once

#include <X11/Xlib.h>
#include <windows.h>

// The X cursor showing a cursor handle from LoadCursorA, or None for NULL
// or an unknown handle. Made once per cursor.
Cursor x11_cursor_for(Display *display, HCURSOR cursor);
