#include "x_window_lookup.h"

namespace
{

bool is_named(Display *display, Window window, const std::string &name)
{
    char *window_name = nullptr;
    if (!XFetchName(display, window, &window_name) || window_name == nullptr)
        return false;
    const bool match = name == window_name;
    XFree(window_name);
    return match;
}

Window search(Display *display, Window window, const std::string &name)
{
    if (is_named(display, window, name))
        return window;
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return None;
    Window found = None;
    for (unsigned int i = 0; i < count && found == None; ++i)
        found = search(display, children[i], name);
    if (children != nullptr)
        XFree(children);
    return found;
}

int ignore_errors(Display *, XErrorEvent *) { return 0; }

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

Window find_window_named(Display *display, const std::string &name)
{
    XSync(display, False);
    auto previous = XSetErrorHandler(ignore_errors);
    const Window found = search(display, DefaultRootWindow(display), name);
    XSync(display, False);
    XSetErrorHandler(previous);
    return found;
}

void send_left_click(Display *display, Window window, int x, int y)
{
    send_button(display, window, ButtonPress, x, y);
    send_button(display, window, ButtonRelease, x, y);
    XFlush(display);
}
