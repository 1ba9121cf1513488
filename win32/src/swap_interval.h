// A window's swap interval: what the program set with wglSwapIntervalEXT
// (Win32Window::swap_interval, -1 until it does), under the process's
// vblank_mode.
#pragma once

#include "frame_pacer.h"
#include "window_table.h"

// The vblank_mode environment variable, read once.
VblankMode process_vblank_mode();

// The interval the window's swaps follow.
int effective_swap_interval(const Win32Window &window);
