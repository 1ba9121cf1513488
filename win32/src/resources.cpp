// LoadIconA and LoadCursorA for the system's predefined resources. The
// program has no resources of its own, so an instance handle finds nothing.
#include "resources.h"

#include <X11/cursorfont.h>

#include <cstdint>

namespace
{

// Handles are the resource number with a tag, so icons and cursors differ.
constexpr uintptr_t icon_tag = 0x00A10000;
constexpr uintptr_t cursor_tag = 0x00A20000;

constexpr WORD first_system_resource = 32512;

struct SystemCursor {
    WORD id;
    unsigned int x_shape; // from the X cursor font
};

// IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZEALL,
// IDC_NO, IDC_HAND and IDC_APPSTARTING by number.
constexpr SystemCursor system_cursors[] = {
    {32512, XC_left_ptr},  {32513, XC_xterm},       {32514, XC_watch},
    {32515, XC_crosshair}, {32516, XC_sb_up_arrow}, {32646, XC_fleur},
    {32648, XC_X_cursor},  {32649, XC_hand2},       {32650, XC_watch},
};
constexpr int system_cursor_count = sizeof system_cursors / sizeof system_cursors[0];

Cursor made_cursors[system_cursor_count];

// IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK,
// IDI_WINLOGO and IDI_SHIELD.
bool is_system_icon(WORD id) { return id >= first_system_resource && id <= 32518; }

int system_cursor_index(WORD id)
{
    for (int i = 0; i < system_cursor_count; ++i) {
        if (system_cursors[i].id == id)
            return i;
    }
    return -1;
}

} // namespace

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name)
{
    if (instance != nullptr || !IS_INTRESOURCE(name) || !is_system_icon(LOWORD(name))) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HICON>(icon_tag | LOWORD(name));
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    if (instance != nullptr || !IS_INTRESOURCE(name) || system_cursor_index(LOWORD(name)) < 0) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(cursor_tag | LOWORD(name));
}

Cursor x11_cursor_for(Display *display, HCURSOR cursor)
{
    uintptr_t bits = reinterpret_cast<uintptr_t>(cursor);
    if ((bits & ~uintptr_t{0xFFFF}) != cursor_tag)
        return None;
    int index = system_cursor_index(static_cast<WORD>(bits & 0xFFFF));
    if (index < 0)
        return None;
    if (made_cursors[index] == None)
        made_cursors[index] = XCreateFontCursor(display, system_cursors[index].x_shape);
    return made_cursors[index];
}
