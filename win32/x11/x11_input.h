// Turning X input events into reports to the input sink.
#pragma once

#include "window_table.h"
#include "x11_display.h"

#include <X11/Xlib.h>

// A key press or release. When the release is the first half of an X
// auto-repeat pair (a press of the same key at the same time follows), it
// is dropped, so a held key reads as repeated WM_KEYDOWN.
void translate_key_event(X11Display &x, Win32Window &window, XKeyEvent &event);

void translate_button_event(Win32Window &window, const XButtonEvent &event);
void translate_motion_event(Win32Window &window, const XMotionEvent &event);

// The virtual-key code of a key event, or 0 when the key has none.
unsigned int vk_from_key_event(const X11Display &x, XKeyEvent &event);
// The virtual-key code of a keysym (the key's unshifted symbol), or 0.
unsigned int vk_from_keysym(KeySym keysym);
