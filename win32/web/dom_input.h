// Turning DOM input events into reports to the input sink.
#pragma once

#include "dom_library.h"
#include "window_table.h"

void translate_dom_key_event(Win32Window &window, const DomEvent &event);
void translate_dom_mouse_event(Win32Window &window, const DomEvent &event);
