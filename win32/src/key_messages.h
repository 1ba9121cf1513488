// The key messages (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP) and
// the characters TranslateMessage makes of them, the same for every window
// system's keyboard input.
#pragma once

#include <windows.h>

// Keys with Alt held (and Control not, which makes AltGr), and F10, are
// system keys.
bool is_system_key(unsigned int vk, bool alt, bool control);

// WM_KEYDOWN, WM_KEYUP, or their system-key forms.
UINT key_message(bool released, bool system);

// The lParam of a key message: repeat count 1, scan code, extended-key
// flag, context code (Alt held), previous key state and transition state.
LPARAM key_lparam(unsigned int scan_code, bool extended, bool alt_context, bool was_down,
                  bool released);
