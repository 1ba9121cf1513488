// Every X event the layer receives goes through translate_x11_event: one
// switch that turns it into a message, window state or nothing. Events for
// windows the layer no longer knows are dropped.
#include "input_sink.h"
#include "message_queue.h"
#include "posix_wait.h"
#include "window_system.h"
#include "x11_display.h"
#include "x11_input.h"
#include "x11_window.h"

#include <algorithm>

namespace
{

void on_configure(X11Display &x, Win32Window &window, const XConfigureEvent &event)
{
    const SystemWindow &s = *window.system;
    if (event.window != s.x_window)
        return;
    // A 0-sized Win32 client area is a 1-pixel X window, so compare X sizes.
    if (event.width == std::max(window.client_width, 1) &&
        event.height == std::max(window.client_height, 1))
        return;
    if (s.gl_window != None && s.gl_window != s.x_window)
        XResizeWindow(x.display, s.gl_window, static_cast<unsigned int>(event.width),
                      static_cast<unsigned int>(event.height));
    report_client_size(window, event.width, event.height);
}

// Without a window manager nobody gives a new window the keyboard focus;
// do it as Win32 activates a newly shown window.
void on_map(X11Display &x, Win32Window &window, const XMapEvent &event)
{
    if (event.window != window.system->x_window || x11_window_manager_running(x))
        return;
    x11_trap_errors(x.display);
    XSetInputFocus(x.display, window.system->x_window, RevertToPointerRoot, CurrentTime);
    x11_untrap_errors(x.display, "giving the new window the keyboard focus");
}

void on_client_message(X11Display &x, Win32Window &window, const XClientMessageEvent &event)
{
    if (event.message_type != x.atoms.wm_protocols || event.format != 32)
        return;
    if (static_cast<Atom>(event.data.l[0]) != x.atoms.wm_delete_window)
        return;
    report_close_request(window);
}

// A window destroyed by another client: the program has lost the window it
// draws in and reads its input from, as surely as a lost connection.
void on_destroy(Win32Window &window, const XDestroyWindowEvent &event)
{
    if (event.window != window.system->x_window)
        return;
    x11_end_program("the window was destroyed by another program");
}

void translate_x11_event(X11Display &x, XEvent &event)
{
    if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);
        if (event.xmapping.request == MappingModifier)
            x11_read_modifier_masks(x);
        return;
    }
    Win32Window *window = window_from_x_window(event.xany.window);
    if (window == nullptr || window->destroying)
        return;

    switch (event.type) {
    case KeyPress:
    case KeyRelease:
        translate_key_event(x, *window, event.xkey);
        break;
    case ButtonPress:
    case ButtonRelease:
        translate_button_event(*window, event.xbutton);
        break;
    case MotionNotify:
        translate_motion_event(*window, event.xmotion);
        break;
    case Expose:
        report_exposed(*window);
        break;
    case ConfigureNotify:
        on_configure(x, *window, event.xconfigure);
        break;
    case MapNotify:
        on_map(x, *window, event.xmap);
        break;
    case FocusOut:
        report_focus_lost();
        break;
    case ClientMessage:
        on_client_message(x, *window, event.xclient);
        break;
    case DestroyNotify:
        on_destroy(*window, event.xdestroywindow);
        break;
    default:
        break;
    }
}

} // namespace

void pump_system_events()
{
    X11Display *x = x11_display_if_open();
    if (x == nullptr)
        return;
    // One check of the connection, as a bare event loop makes; then only the
    // events already read, and only while their messages fit: the rest wait
    // in Xlib's queue for the next call.
    for (int waiting = XPending(x->display); waiting > 0 && input_queue_has_room(); --waiting) {
        XEvent event;
        XNextEvent(x->display, &event);
        translate_x11_event(*x, event);
    }
}

// Waits on the X connection: for an event read by Xlib already, or
// arriving on the connection.
bool wait_for_system_events(Nanoseconds until, bool input_ends_it)
{
    X11Display *x = x11_display_if_open();
    if (x == nullptr)
        return false;
    Display *display = x->display;
    // What was drawn goes to the server before anything waits.
    XFlush(display);
    return wait_on_descriptor(input_ends_it ? ConnectionNumber(display) : -1, until,
                              [&] { return XEventsQueued(display, QueuedAfterReading) > 0; });
}
