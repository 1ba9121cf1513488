// The layer's side of GetLastError: a failing call can leave, with its error
// code, the reason in words that FormatMessageA then gives for that code.
#pragma once

#include <windows.h>

// SetLastError(code), remembering reason (printf-style) as the text of code
// until the last error changes.
void set_last_error_reason(DWORD code, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
