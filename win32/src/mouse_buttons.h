// The mouse-button messages of presses and releases, the same for every
// window system's pointer input.
#pragma once

#include "mouse_button.h"
#include "window_table.h"

// Whether a client-area position is inside the client area.
bool in_client_area(const Win32Window &window, int x, int y);

// The message a press or release of a button at client position (x, y)
// posts (WM_LBUTTONDOWN and its relatives), or 0 when it posts none: for
// presses outside the client area, and releases of presses that were not
// delivered or that end outside it. A press on a CS_DBLCLKS window soon
// after the last, near it, is a double click. time is in milliseconds.
UINT button_message(Win32Window &window, MouseButton button, bool pressed, unsigned long time,
                    int x, int y);
