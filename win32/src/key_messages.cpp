// The key messages' parts that are Win32's own, and TranslateMessage, which
// makes WM_CHAR and WM_SYSCHAR from key presses.
#include "key_messages.h"

#include "message_queue.h"

bool is_system_key(unsigned int vk, bool alt, bool control)
{
    return (alt && !control) || vk == VK_F10;
}

UINT key_message(bool released, bool system)
{
    return released ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
}

LPARAM key_lparam(unsigned int scan_code, bool extended, bool alt_context, bool was_down,
                  bool released)
{
    DWORD bits = 1;
    bits |= (scan_code & 0xFF) << 16;
    bits |= extended ? 1u << 24 : 0;
    bits |= alt_context ? 1u << 29 : 0;
    bits |= was_down ? 1u << 30 : 0;
    bits |= released ? 1u << 31 : 0;
    return static_cast<LPARAM>(bits);
}

// A key press posts the character it types as WM_CHAR (WM_SYSCHAR for a
// system key).
BOOL WINAPI TranslateMessage(const MSG *msg)
{
    if (msg == nullptr)
        return FALSE;
    const UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP)
        return FALSE;
    if (m == WM_KEYUP || m == WM_SYSKEYUP)
        return TRUE;
    // The character came with the key message into the queue. Delete types
    // no character on Win32.
    const unsigned int character = character_of_last_key_message();
    if (character == no_character || msg->wParam == VK_DELETE)
        return TRUE;
    PostMessageA(msg->hwnd, m == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, character, msg->lParam);
    return TRUE;
}
