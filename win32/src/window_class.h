// The registered window classes (RegisterClassA) and their lookup by name.
#pragma once

#include <windows.h>

struct WindowClass {
    ATOM atom;
    char name[256];
    WNDCLASSA wc;
};

// The class registered under this name (compared without regard to case)
// or atom, or nullptr.
const WindowClass *find_window_class(LPCSTR name);
