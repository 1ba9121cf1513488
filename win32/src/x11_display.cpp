#include "x11_display.h"

#include "pixel_format.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace
{

X11Display connection;
bool connection_open = false;

bool trapping_errors = false;
XErrorEvent trapped_error;
bool error_trapped = false;

void describe_error(Display *display, const XErrorEvent &error, char *text, int size)
{
    XGetErrorText(display, error.error_code, text, size);
}

// Unexpected protocol errors are reported and otherwise ignored: the server
// saying no must never end the program.
int on_x_error(Display *display, XErrorEvent *error)
{
    if (trapping_errors) {
        if (!error_trapped)
            trapped_error = *error;
        error_trapped = true;
        return 0;
    }
    char text[160];
    describe_error(display, *error, text, sizeof text);
    std::fprintf(stderr, "win32: X error: %s (request %d.%d)\n", text, error->request_code,
                 error->minor_code);
    return 0;
}

// Losing the server is fatal for a windowed program; end it with a clear
// message instead of letting Xlib print its own and exit.
int on_x_io_error(Display *display)
{
    std::fprintf(stderr, "win32: lost the connection to X display \"%s\"; exiting\n",
                 DisplayString(display));
    std::fflush(stdout);
    _exit(1);
}

// The modifier bit (Mod1 to Mod5) that a key with this keysym sets, or 0.
unsigned int modifier_mask_of(Display *display, XModifierKeymap *map, KeySym keysym)
{
    KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0)
        return 0;
    for (int modifier = 3; modifier < 8; ++modifier) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            if (map->modifiermap[modifier * map->max_keypermod + k] == code)
                return 1u << modifier;
        }
    }
    return 0;
}

} // namespace

void x11_read_modifier_masks(X11Display &x)
{
    XModifierKeymap *map = XGetModifierMapping(x.display);
    x.alt_mask = modifier_mask_of(x.display, map, XK_Alt_L);
    if (x.alt_mask == 0)
        x.alt_mask = modifier_mask_of(x.display, map, XK_Meta_L);
    if (x.alt_mask == 0)
        x.alt_mask = Mod1Mask;
    x.numlock_mask = modifier_mask_of(x.display, map, XK_Num_Lock);
    XFreeModifiermap(map);
}

bool x11_window_manager_running(const X11Display &x)
{
    return XGetSelectionOwner(x.display, x.atoms.wm_selection) != None;
}

namespace
{

void intern_atoms(X11Display &x)
{
    char selection[32];
    std::snprintf(selection, sizeof selection, "WM_S%d", x.screen);
    char *names[] = {
        const_cast<char *>("WM_PROTOCOLS"),
        const_cast<char *>("WM_DELETE_WINDOW"),
        const_cast<char *>("WM_STATE"),
        const_cast<char *>("_NET_WM_NAME"),
        const_cast<char *>("_NET_WM_PID"),
        const_cast<char *>("_NET_WM_WINDOW_TYPE"),
        const_cast<char *>("_NET_WM_WINDOW_TYPE_NORMAL"),
        const_cast<char *>("_MOTIF_WM_HINTS"),
        const_cast<char *>("UTF8_STRING"),
        selection,
    };
    Atom atoms[sizeof names / sizeof names[0]];
    XInternAtoms(x.display, names, sizeof names / sizeof names[0], False, atoms);
    x.atoms = X11Atoms{atoms[0], atoms[1], atoms[2], atoms[3], atoms[4],
                       atoms[5], atoms[6], atoms[7], atoms[8], atoms[9]};
}

} // namespace

X11Display *x11_display()
{
    if (connection_open)
        return &connection;

    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char *name = XDisplayName(nullptr);
        std::fprintf(stderr, "win32: cannot open X display \"%s\"%s\n", name,
                     name[0] == '\0' ? " (DISPLAY is not set)" : "");
        return nullptr;
    }
    XSetErrorHandler(on_x_error);
    XSetIOErrorHandler(on_x_io_error);

    X11Display &x = connection;
    x.display = display;
    x.screen = DefaultScreen(display);
    x.root = RootWindow(display, x.screen);
    x.visual = DefaultVisual(display, x.screen);
    x.depth = DefaultDepth(display, x.screen);
    intern_atoms(x);
    x11_read_modifier_masks(x);
    // Held keys then arrive as repeated presses without releases between.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    connection_open = true;
    read_pixel_formats(x);
    return &connection;
}

X11Display *x11_display_if_open() { return connection_open ? &connection : nullptr; }

void x11_trap_errors(Display *display)
{
    XSync(display, False);
    trapping_errors = true;
    error_trapped = false;
}

bool x11_untrap_errors(Display *display, const char *what)
{
    XSync(display, False);
    trapping_errors = false;
    if (!error_trapped)
        return true;
    char text[160];
    describe_error(display, trapped_error, text, sizeof text);
    std::fprintf(stderr, "win32: %s failed: %s\n", what, text);
    return false;
}

unsigned int tick_count_ms()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<unsigned int>(now.tv_sec * 1000u + now.tv_nsec / 1000000);
}
