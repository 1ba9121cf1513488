// GetLastError, SetLastError and FormatMessageA: the calling thread's last
// error code and the text of an error code.
#include "last_error.h"

#include <cstdarg>
#include <cstdio>

namespace
{

thread_local DWORD last_error = ERROR_SUCCESS;
// Why the last failure happened, in the layer's words, while last_error is
// still the code it was given with; empty otherwise.
thread_local char last_reason[256];

// The system's own texts of the codes the layer sets.
struct SystemMessage {
    DWORD code;
    const char *text;
};
constexpr SystemMessage system_messages[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_DEVICE_NOT_CONNECTED, "The device is not connected."},
    {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle."},
    {ERROR_CANNOT_FIND_WND_CLASS, "Cannot find window class."},
    {ERROR_CLASS_ALREADY_EXISTS, "Class already exists."},
    {ERROR_DC_NOT_FOUND, "Invalid device context (DC) handle."},
    {ERROR_RESOURCE_NAME_NOT_FOUND,
     "The specified resource name cannot be found in the image file."},
    {ERROR_NOT_ENOUGH_QUOTA, "Not enough quota is available to process this command."},
    {ERROR_INVALID_PIXEL_FORMAT, "The pixel format is invalid."},
};

const char *text_of(DWORD code)
{
    if (code == last_error && last_reason[0] != '\0')
        return last_reason;
    for (const SystemMessage &m : system_messages)
        if (m.code == code)
            return m.text;
    return nullptr;
}

} // namespace

DWORD WINAPI GetLastError(void) { return last_error; }

// Setting the code it already has (restoring a saved one) keeps the reason.
void WINAPI SetLastError(DWORD code)
{
    if (code != last_error)
        last_reason[0] = '\0';
    last_error = code;
}

void set_last_error_reason(DWORD code, const char *format, ...)
{
    last_error = code;
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(last_reason, sizeof last_reason, format, arguments);
    va_end(arguments);
}

// Only system messages, into the caller's buffer; they have no inserts. A
// text ends with CR LF unless the width mask asks for no line breaks.
DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID, DWORD message_id, DWORD, LPSTR buffer, DWORD size,
                            va_list *)
{
    const DWORD unsupported =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_HMODULE;
    if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || (flags & unsupported) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char *text = text_of(message_id);
    if (text == nullptr) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    const bool line_end = (flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) != FORMAT_MESSAGE_MAX_WIDTH_MASK;
    const int length = std::snprintf(nullptr, 0, "%s%s", text, line_end ? "\r\n" : "");
    if (buffer == nullptr || static_cast<DWORD>(length) >= size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::snprintf(buffer, size, "%s%s", text, line_end ? "\r\n" : "");
    return static_cast<DWORD>(length);
}
