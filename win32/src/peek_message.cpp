// PeekMessageA: the window system's waiting events become messages, then
// the next message comes out of the thread's queue. Never waits.
#include "message_queue.h"
#include "window_system.h"

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT options)
{
    if (msg == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    pump_system_events();
    return take_queued_message(*msg, hwnd, first, last, (options & PM_REMOVE) != 0);
}
