// Erasing a window's background (WM_ERASEBKGND's default), which the
// window system does its own way.
#pragma once

#include "window_table.h"

// Fills the client area with the class brush; false when there is none.
bool erase_window_background(Win32Window &w);
