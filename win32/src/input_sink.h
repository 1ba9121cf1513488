// The one way input comes in: every backend reports what its window system
// saw through these functions, which build the Win32 messages (their
// wParam flags and lParam bits) and queue or send them, the same for every
// window system.
#pragma once

#include "message_queue.h"
#include "mouse_button.h"
#include "window_table.h"

// The reports are filled with designated initialisers (.x = ..., .left =
// ...), so that no field can take another's value by its place; what a
// window system cannot tell may be left out, and reads as false (or none).

// A pointer event at a client-area position.
struct PointerReport {
    int x, y;     // client-area pixels
    POINT screen; // the same point on the screen
    DWORD time;   // milliseconds, on the window system's clock
    // The buttons held after the event, and the modifiers.
    bool left = false, middle = false, right = false;
    bool shift = false, control = false;
};

// A press or release of a button.
void report_button(Win32Window &w, MouseButton button, bool pressed, const PointerReport &p);
// The pointer moved inside or, while a button is held, outside the client area.
void report_motion(Win32Window &w, const PointerReport &p);
// The wheel turned by delta (WHEEL_DELTA a notch, positive away from the user).
void report_wheel(Win32Window &w, int delta, const PointerReport &p);

// A key went down or up.
struct KeyReport {
    unsigned int vk;            // its virtual-key code; 0 for a key Win32 has none for
    unsigned int scan_code = 0; // 0 when unknown
    bool extended = false;      // an extended key (lParam bit 24)
    bool released = false;
    // Alt and Control as the window system reports them with the event.
    bool alt = false, control = false;
    // The window system's word that the key was already down, for a key
    // without a scan code (which is otherwise what tells).
    bool repeat = false;
    unsigned int character = no_character; // what the press types; looked up as it arrived
    DWORD time;
    POINT screen;
};
void report_key(Win32Window &w, const KeyReport &k);

// The keyboard focus left the program's windows: the keys held will not
// report their releases here, so none is taken as still down.
void report_focus_lost();

// The window's close box, or the window manager's request to close it.
void report_close_request(Win32Window &w);

// The window system resized the client area.
void report_client_size(Win32Window &w, int width, int height);

// Part or all of the client area needs painting again.
void report_exposed(Win32Window &w);
