// LoadIconA and LoadCursorA for the system's predefined resources. The
// program has no resources of its own, so an instance handle finds nothing.
// The handles only say which resource it is; the window system shows it,
// or a cursor of its own.
#include "resources.h"

#include "handles.h"

namespace
{

// IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK,
// IDI_WINLOGO and IDI_SHIELD.
bool is_system_icon(WORD id) { return id >= 32512 && id <= 32518; }

// IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZEALL,
// IDC_NO, IDC_HAND and IDC_APPSTARTING.
bool is_system_cursor(WORD id)
{
    return (id >= 32512 && id <= 32516) || id == 32646 || (id >= 32648 && id <= 32650);
}

} // namespace

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name)
{
    if (instance != nullptr || !IS_INTRESOURCE(name) || !is_system_icon(LOWORD(name))) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return fixed_handle<HICON>(HandleKind::icon, LOWORD(name));
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    if (instance != nullptr || !IS_INTRESOURCE(name) || !is_system_cursor(LOWORD(name))) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return fixed_handle<HCURSOR>(HandleKind::cursor, LOWORD(name));
}

WORD system_cursor_of(HCURSOR cursor)
{
    unsigned int id;
    if (!fixed_number_of(cursor, HandleKind::cursor, &id) ||
        !is_system_cursor(static_cast<WORD>(id)))
        return 0;
    return static_cast<WORD>(id);
}
