// The system's icons and cursors (LoadIconA, LoadCursorA with no instance).
#pragma once

#include <windows.h>

// The resource number (IDC_ARROW and the rest) of a cursor handle from
// LoadCursorA, or 0 for NULL or an unknown handle.
WORD system_cursor_of(HCURSOR cursor);
