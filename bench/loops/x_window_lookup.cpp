#include "x_window_lookup.h"

#include <cstring>

namespace
{

bool is_named(Display *display, Window window, const char *name)
{
    char *window_name = nullptr;
    if (!XFetchName(display, window, &window_name) || window_name == nullptr)
        return false;
    const bool match = std::strcmp(window_name, name) == 0;
    XFree(window_name);
    return match;
}

Window find_below(Display *display, Window parent, const char *name)
{
    Window root, parent_of_parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parent_of_parent, &children, &count))
        return None;
    Window found = None;
    for (unsigned int i = 0; i < count && found == None; ++i)
        found = is_named(display, children[i], name) ? children[i]
                                                     : find_below(display, children[i], name);
    if (children != nullptr)
        XFree(children);
    return found;
}

void send_button(Display *display, Window window, int type, int x, int y)
{
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.button = Button1;
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    event.xbutton.same_screen = True;
    XSendEvent(display, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
               &event);
}

} // namespace

Window find_window_named(Display *display, const char *name)
{
    return find_below(display, DefaultRootWindow(display), name);
}

void send_left_click(Display *display, Window window, int x, int y)
{
    send_button(display, window, ButtonPress, x, y);
    send_button(display, window, ButtonRelease, x, y);
    XFlush(display);
}
