#include "x_test_support.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>

namespace test_support
{

TestDisplay::TestDisplay()
{
    const char *name = std::getenv("DISPLAY");
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        error_ = std::string("cannot open X display \"") + (name ? name : "") +
                 "\" (run the test under tests/with-xvfb.sh)";
        return;
    }
    int event_base, error_base, major, minor;
    if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) {
        error_ = "the X display has no XTest extension";
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

TestDisplay::~TestDisplay()
{
    if (display_ != nullptr)
        XCloseDisplay(display_);
}

Window TestDisplay::root() const { return DefaultRootWindow(display_); }

bool is_viewable(Display *display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

Window wait_for_window(Display *display, const std::string &name, std::chrono::milliseconds timeout)
{
    Window found = None;
    wait_until(
        [&] {
            found = find_window_named(display, name);
            return found != None && is_viewable(display, found);
        },
        timeout);
    return found != None && is_viewable(display, found) ? found : None;
}

bool wait_for_focus(Display *display, Window window, std::chrono::milliseconds timeout)
{
    return wait_until(
        [&] {
            Window focus;
            int revert;
            XGetInputFocus(display, &focus, &revert);
            return focus == window;
        },
        timeout);
}

void move_pointer(Display *display, Window window, int x, int y)
{
    int root_x, root_y;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &root_x, &root_y,
                          &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), root_x, root_y, CurrentTime);
    XSync(display, False);
}

void press_button(Display *display, unsigned int button)
{
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XSync(display, False);
}

void release_button(Display *display, unsigned int button)
{
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
}

void click(Display *display, Window window, int x, int y, unsigned int button)
{
    move_pointer(display, window, x, y);
    press_button(display, button);
    release_button(display, button);
}

void key_down(Display *display, unsigned long keysym)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), True, CurrentTime);
    XSync(display, False);
}

void key_up(Display *display, unsigned long keysym)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), False, CurrentTime);
    XSync(display, False);
}

void tap_key(Display *display, unsigned long keysym, std::vector<unsigned long> modifiers)
{
    for (unsigned long modifier : modifiers)
        key_down(display, modifier);
    key_down(display, keysym);
    key_up(display, keysym);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
        key_up(display, *m);
}

void send_close_request(Display *display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

namespace
{

// Ignores errors from a window that vanishes while it is being read.
int ignore_errors(Display *, XErrorEvent *) { return 0; }

int channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while ((mask & 1) == 0)
        mask >>= 1, ++shift;
    unsigned long value = (pixel >> shift) & mask;
    return static_cast<int>(value * 255 / mask);
}

} // namespace

Rgb read_pixel(Display *display, Window window, int x, int y)
{
    XSync(display, False);
    auto previous = XSetErrorHandler(ignore_errors);
    XImage *image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    XSetErrorHandler(previous);
    if (image == nullptr)
        return Rgb{-1, -1, -1};
    unsigned long pixel = XGetPixel(image, 0, 0);
    Rgb colour{channel(pixel, image->red_mask), channel(pixel, image->green_mask),
               channel(pixel, image->blue_mask)};
    XDestroyImage(image);
    return colour;
}

} // namespace test_support
