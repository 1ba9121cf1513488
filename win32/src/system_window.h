// The window system's side of a window (an X window, or a frame on the
// page): what CreateWindowExA and DestroyWindow ask of it. Each window
// system's file (x11_window.cpp, dom_window.cpp) defines these.
#pragma once

#include "window_table.h"

// Where and how large the window goes, as CreateWindowExA was given it;
// the client area's size and origin are already in the Win32Window.
struct SystemWindowRequest {
    const char *caption;
    int x, y;          // the outer position
    int width, height; // the outer size
    bool position_given;
};

// Ready to make windows: false, with the reason behind GetLastError, when
// the window system cannot be reached.
bool system_windows_available();

// Makes the window system's window for a new window: nullptr, or what went
// wrong when it cannot.
const char *create_system_window(Win32Window &w, const SystemWindowRequest &request);

// CreateWindowExA is done with a window that has had its creation messages;
// it goes on screen when visible (WS_VISIBLE).
void finish_system_window(Win32Window &w, bool visible);

// A window is going away: hidden first, as Win32 hides a window it
// destroys, before its last messages.
void hide_system_window(Win32Window &w);
// Frees what the window system holds for the window, after its last messages.
void destroy_system_window(Win32Window &w);
