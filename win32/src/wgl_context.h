// What the window code needs to know of the rendering contexts.
#pragma once

#include "window_table.h"

// A window is going away: if the calling thread's current context draws
// into it, make no context current.
void release_current_context_of(Win32Window &window);
