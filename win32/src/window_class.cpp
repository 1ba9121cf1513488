// Window classes: a fixed table, registered by name and found by name or atom.
#include "window_class.h"

#include <cctype>
#include <cstring>

namespace
{

constexpr int max_classes = 32;
// Class atoms, like Win32's, lie in 0xC000 to 0xFFFF.
constexpr ATOM first_class_atom = 0xC000;

WindowClass classes[max_classes];
int class_count = 0;

// Class names match whatever their case, as Win32 compares them.
bool same_class_name(const char *a, const char *b)
{
    for (;; ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb)
            return false;
        if (ca == 0)
            return true;
    }
}

} // namespace

const WindowClass *find_window_class(LPCSTR name)
{
    if (name == nullptr)
        return nullptr;
    for (int i = 0; i < class_count; ++i) {
        const WindowClass &c = classes[i];
        bool match = IS_INTRESOURCE(name) ? c.atom == LOWORD(name) : same_class_name(c.name, name);
        if (match)
            return &c;
    }
    return nullptr;
}

ATOM WINAPI RegisterClassA(const WNDCLASSA *wc)
{
    if (wc == nullptr || wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName) ||
        wc->lpfnWndProc == nullptr || std::strlen(wc->lpszClassName) >= sizeof classes[0].name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (find_window_class(wc->lpszClassName) != nullptr) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    if (class_count == max_classes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    WindowClass &c = classes[class_count];
    c.atom = static_cast<ATOM>(first_class_atom + class_count);
    std::strcpy(c.name, wc->lpszClassName);
    c.wc = *wc;
    c.wc.lpszClassName = c.name;
    c.wc.lpszMenuName = nullptr; // menus are not kept
    ++class_count;
    return c.atom;
}
