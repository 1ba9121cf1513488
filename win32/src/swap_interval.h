// A window's swap interval: what the program set with wglSwapIntervalEXT
// (Win32Window::swap_interval, -1 until it does), as the driver's settings
// make it (system_swap_interval).
#pragma once

#include "window_table.h"

// The interval the window's swaps follow.
int effective_swap_interval(const Win32Window &window);
