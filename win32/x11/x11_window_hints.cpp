#include "x11_window_hints.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cctype>
#include <cerrno> // program_invocation_short_name
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

// The decoration and function bits of _MOTIF_WM_HINTS, which window
// managers read to leave out the buttons a style lacks.
constexpr long motif_hint_functions = 1L << 0;
constexpr long motif_hint_decorations = 1L << 1;
constexpr long motif_function_resize = 1L << 1;
constexpr long motif_function_move = 1L << 2;
constexpr long motif_function_minimize = 1L << 3;
constexpr long motif_function_maximize = 1L << 4;
constexpr long motif_function_close = 1L << 5;
constexpr long motif_decor_border = 1L << 1;
constexpr long motif_decor_resizeh = 1L << 2;
constexpr long motif_decor_title = 1L << 3;
constexpr long motif_decor_menu = 1L << 4;
constexpr long motif_decor_minimize = 1L << 5;
constexpr long motif_decor_maximize = 1L << 6;

std::string utf8_from_latin1(const char *text)
{
    std::string utf8;
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(text); *c; ++c) {
        if (*c < 0x80) {
            utf8 += static_cast<char>(*c);
        } else {
            utf8 += static_cast<char>(0xC0 | (*c >> 6));
            utf8 += static_cast<char>(0x80 | (*c & 0x3F));
        }
    }
    return utf8;
}

void set_caption(const X11Display &x, Window window, const char *caption)
{
    XChangeProperty(x.display, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(caption),
                    static_cast<int>(strlen(caption)));
    std::string utf8 = utf8_from_latin1(caption);
    XChangeProperty(x.display, window, x.atoms.net_wm_name, x.atoms.utf8_string, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(utf8.data()),
                    static_cast<int>(utf8.size()));
}

// WM_CLASS as X programs set it, so that desktops pair the window with the
// program's desktop entry: the instance is RESOURCE_NAME when set, else the
// program's file name (argv[0] without its directory, which the C library
// keeps for every program, whoever wrote its main); the class is that file
// name capitalised. A program run under an empty name keeps the Win32 class
// name for both.
void set_class_hint(const X11Display &x, Window window, const char *win32_class_name)
{
    std::string program = program_invocation_short_name;
    if (program.empty())
        program = win32_class_name;
    const char *resource_name = std::getenv("RESOURCE_NAME");
    std::string instance = resource_name != nullptr && *resource_name ? resource_name : program;
    std::string class_name = program;
    if (!class_name.empty())
        class_name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(class_name[0])));

    XClassHint class_hint;
    class_hint.res_name = instance.data();
    class_hint.res_class = class_name.data();
    XSetClassHint(x.display, window, &class_hint);
}

void set_size_hints(const X11Display &x, Window window, const WindowManagerRequest &r)
{
    XSizeHints hints{};
    hints.flags = PSize | PWinGravity;
    hints.width = r.width;
    hints.height = r.height;
    // North-west gravity: the position is the decorated frame's corner.
    hints.win_gravity = NorthWestGravity;
    if (r.position_given) {
        hints.flags |= USPosition;
        hints.x = r.x;
        hints.y = r.y;
    }
    if ((r.style & WS_THICKFRAME) == 0) {
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = hints.max_width = r.width;
        hints.min_height = hints.max_height = r.height;
    }
    XSetWMNormalHints(x.display, window, &hints);
}

void set_decorations(const X11Display &x, Window window, DWORD style)
{
    long functions = motif_function_move;
    long decorations = 0;
    if ((style & WS_CAPTION) == WS_CAPTION)
        decorations |= motif_decor_border | motif_decor_title;
    else if (style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME))
        decorations |= motif_decor_border;
    if (style & WS_SYSMENU) {
        functions |= motif_function_close;
        decorations |= motif_decor_menu;
    }
    if (style & WS_THICKFRAME) {
        functions |= motif_function_resize;
        decorations |= motif_decor_resizeh;
    }
    // The minimise and maximise boxes need a system menu to show, as on Win32.
    if ((style & WS_SYSMENU) && (style & WS_MINIMIZEBOX)) {
        functions |= motif_function_minimize;
        decorations |= motif_decor_minimize;
    }
    if ((style & WS_SYSMENU) && (style & WS_MAXIMIZEBOX)) {
        functions |= motif_function_maximize;
        decorations |= motif_decor_maximize;
    }
    long hints[5] = {motif_hint_functions | motif_hint_decorations, functions, decorations, 0, 0};
    XChangeProperty(x.display, window, x.atoms.motif_wm_hints, x.atoms.motif_wm_hints, 32,
                    PropModeReplace, reinterpret_cast<unsigned char *>(hints), 5);
}

void set_process(const X11Display &x, Window window)
{
    long pid = getpid();
    XChangeProperty(x.display, window, x.atoms.net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&pid), 1);
    // _NET_WM_PID means something only with the machine it runs on.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        XChangeProperty(x.display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<unsigned char *>(host), static_cast<int>(strlen(host)));
    }
}

} // namespace

void set_window_manager_hints(const X11Display &x, Window window, const WindowManagerRequest &r)
{
    set_caption(x, window, r.caption);

    set_class_hint(x, window, r.class_name);

    set_size_hints(x, window, r);

    XWMHints wm_hints{};
    wm_hints.flags = InputHint | StateHint;
    wm_hints.input = True;
    wm_hints.initial_state = NormalState;
    XSetWMHints(x.display, window, &wm_hints);

    Atom protocols[] = {x.atoms.wm_delete_window};
    XSetWMProtocols(x.display, window, protocols, 1);

    Atom normal = x.atoms.net_wm_window_type_normal;
    XChangeProperty(x.display, window, x.atoms.net_wm_window_type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&normal), 1);

    set_decorations(x, window, r.style);
    set_process(x, window);
}
