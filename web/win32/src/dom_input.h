// Turning DOM input events into Win32 input messages for a window.
#pragma once

#include "dom_library.h"
#include "window_table.h"

void translate_dom_key_event(Win32Window &window, const DomEvent &event);
void translate_dom_mouse_event(Win32Window &window, const DomEvent &event);

// Forgets which keys are down (the page lost the keyboard, so their
// releases will not come here).
void forget_pressed_keys();
