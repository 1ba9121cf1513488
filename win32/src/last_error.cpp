// GetLastError and SetLastError: the calling thread's last error code.
#include <windows.h>

namespace
{
thread_local DWORD last_error = ERROR_SUCCESS;
}

DWORD WINAPI GetLastError(void) { return last_error; }

void WINAPI SetLastError(DWORD code) { last_error = code; }
