// The layer's one connection to the X server, opened on first use, and the
// deliberate catching of X errors around calls that may fail.
#pragma once

#include <X11/Xlib.h>

struct X11Atoms {
    Atom wm_protocols;
    Atom wm_delete_window;
    Atom wm_state;
    Atom net_wm_name;
    Atom net_wm_pid;
    Atom net_wm_window_type;
    Atom net_wm_window_type_normal;
    Atom motif_wm_hints;
    Atom utf8_string;
    Atom wm_selection; // WM_S<screen>: owned by a running window manager
};

struct X11Display {
    Display *display;
    int screen;
    Window root;
    Visual *visual; // the screen's default visual, for the windows themselves
    int depth;
    X11Atoms atoms;
    unsigned int alt_mask;     // the modifier bit that Alt sets
    unsigned int numlock_mask; // the modifier bit that Num Lock sets
    // Whether the server reports a held key as presses alone; if not, its
    // repeats come as release and press pairs with one time.
    bool detectable_auto_repeat;
};

// The connection, opened on the first call from the display named by
// DISPLAY. When it cannot be opened, returns nullptr with the last error
// set and its reason naming the display; a later call tries again.
X11Display *x11_display();

// The connection if it is open, without trying to open it.
X11Display *x11_display_if_open();

// Reads again which modifier bits Alt and Num Lock set (the keyboard
// mapping changed).
void x11_read_modifier_masks(X11Display &x);

// Whether a window manager is running on the screen (it owns WM_S<screen>).
bool x11_window_manager_running(const X11Display &x);

// Catches X errors from here to x11_untrap_errors instead of reporting them.
void x11_trap_errors(Display *display);

// Waits for the server to answer everything sent since x11_trap_errors and
// stops catching. Returns true if no error came back; otherwise false, and
// x11_trapped_error() then says "<what> failed: <X error text>".
bool x11_untrap_errors(Display *display, const char *what);
const char *x11_trapped_error();

// Ends the program when the platform under it is gone (the X connection
// lost, its window destroyed by another program), which Win32 has no way to
// tell a program: one line "<program>: <reason>" on standard error, exit
// status 1.
[[noreturn]] void x11_end_program(const char *reason);
