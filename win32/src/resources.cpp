// LoadIconA and LoadCursorA for the system's predefined resources. The
// program has no resources of its own, so an instance handle finds nothing.
// The handles only say which resource it is; the window system shows it
// (x11_cursors.cpp), or its own arrow (the page).
#include "resources.h"

#include <cstdint>

namespace
{

// Handles are the resource number with a tag, so icons and cursors differ.
constexpr uintptr_t icon_tag = 0x00A10000;
constexpr uintptr_t cursor_tag = 0x00A20000;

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
    return reinterpret_cast<HICON>(icon_tag | LOWORD(name));
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    if (instance != nullptr || !IS_INTRESOURCE(name) || !is_system_cursor(LOWORD(name))) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(cursor_tag | LOWORD(name));
}

WORD system_cursor_of(HCURSOR cursor)
{
    const uintptr_t bits = reinterpret_cast<uintptr_t>(cursor);
    const WORD id = static_cast<WORD>(bits & 0xFFFF);
    if ((bits & ~uintptr_t{0xFFFF}) != cursor_tag || !is_system_cursor(id))
        return 0;
    return id;
}
