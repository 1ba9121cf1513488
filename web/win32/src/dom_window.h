// A window's side on the page: its place in the window table names its
// frame and its client-area canvas, "#win32-canvas-<slot>".
#pragma once

#include "window_table.h"

struct SystemWindow {
    int slot;
};
