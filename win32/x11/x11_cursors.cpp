// The system's cursors (resources.cpp) as shapes of the X cursor font.
#include "x11_cursors.h"

#include "resources.h"

#include <X11/cursorfont.h>

namespace
{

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

} // namespace

Cursor x11_cursor_for(Display *display, HCURSOR cursor)
{
    const WORD id = system_cursor_of(cursor);
    for (int i = 0; i < system_cursor_count; ++i) {
        if (id != 0 && system_cursors[i].id == id) {
            if (made_cursors[i] == None)
                made_cursors[i] = XCreateFontCursor(display, system_cursors[i].x_shape);
            return made_cursors[i];
        }
    }
    return None;
}
