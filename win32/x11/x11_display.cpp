/*
 * Holds the process's single X connection and fills in its screen, atoms and modifier masks on the
 * first successful open. The open also installs two process-wide handlers: one records protocol
 * errors while a trap is set, the other ends the program when the connection breaks. Callers
 * bracket risky requests with the trap and untrap calls, which share one set of static flags, so
 * traps cannot be nested: the inner untrap would end the outer one too.
 */
#include "x11_display.h"

#include "last_error.h"
#include "message_queue.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cerrno>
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
char trapped_error_text[256];

// Protocol errors outside a trap are ignored: the server saying no must
// never end the program, and the layer prints nothing on its own.
int on_x_error(Display *, XErrorEvent *error)
{
    if (trapping_errors) {
        // Only the first error is kept, since later ones are often just its consequences, such as
        // requests on a window that was never created.
        if (!error_trapped)
            trapped_error = *error;
        error_trapped = true;
    }
    return 0;
}

// Losing the server is fatal for a windowed program; end it with a clear
// message instead of letting Xlib print its own and exit.
int on_x_io_error(Display *display)
{
    char reason[160];
    std::snprintf(reason, sizeof reason, "lost the connection to X display \"%s\"",
                  DisplayString(display));
    x11_end_program(reason);
}

// The modifier bit (Mod1 to Mod5) that a key with this keysym sets, or 0.
unsigned int modifier_mask_of(Display *display, XModifierKeymap *map, KeySym keysym)
{
    KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0)
        return 0;
    // Rows 0 to 2 of the map are Shift, Lock and Control, so the search starts at 3, Mod1. Each
    // row has max_keypermod key codes: with 4 per row, Mod2 (row 4) fills entries 16 to 19, and a
    // match there returns 1 << 4, which is Mod2Mask.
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
    // Alt falls back to the Meta key's modifier and then to Mod1, so alt_mask is never 0;
    // numlock_mask has no fallback and may be.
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
    // The order must match the fields of X11Atoms, which is filled by position below; a new atom
    // needs its place in all three lists.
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
    // False makes the server create names it does not know yet, so no atom comes back as None for
    // being new. One call also saves a round trip per name.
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
        if (name[0] == '\0')
            set_last_error_reason(ERROR_DEVICE_NOT_CONNECTED, "no X display (DISPLAY is not set)");
        else
            set_last_error_reason(ERROR_DEVICE_NOT_CONNECTED, "cannot open X display \"%s\"", name);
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
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display, True, &detectable);
    x.detectable_auto_repeat = detectable;
    // Set last, so x11_display_if_open never hands out a connection whose fields are still being
    // filled.
    connection_open = true;
    return &connection;
}

X11Display *x11_display_if_open() { return connection_open ? &connection : nullptr; }

void x11_trap_errors(Display *display)
{
    // X errors arrive asynchronously. This sync brings in those of earlier requests while they are
    // still ignored, so they are not blamed on the trapped ones.
    XSync(display, False);
    trapping_errors = true;
    error_trapped = false;
    trapped_error_text[0] = '\0';
}

bool x11_untrap_errors(Display *display, const char *what)
{
    // Must come before the flag is cleared, or errors still on their way would be missed.
    XSync(display, False);
    trapping_errors = false;
    if (!error_trapped)
        return true;
    char text[160];
    XGetErrorText(display, trapped_error.error_code, text, sizeof text);
    std::snprintf(trapped_error_text, sizeof trapped_error_text, "%s failed: %s", what, text);
    return false;
}

const char *x11_trapped_error() { return trapped_error_text; }

void x11_end_program(const char *reason)
{
    // One write, so the line stays whole; the trace written so far goes out
    // first.
    std::fflush(stdout);
    char line[320];
    int length =
        std::snprintf(line, sizeof line, "%s: %s\n", program_invocation_short_name, reason);
    if (length > 0) {
        // snprintf returns the length the full text would have had, which can exceed the buffer;
        // the clamp keeps the write within the 319 characters stored.
        ssize_t written = write(STDERR_FILENO, line, std::min<size_t>(length, sizeof line - 1));
        (void)written;
    }
    _exit(1);
}
