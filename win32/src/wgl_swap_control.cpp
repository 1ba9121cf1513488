// WGL_EXT_swap_control and the WGL extension string, and wglGetProcAddress,
// through which programs find them. The interval belongs to the window the
// current context draws to; SwapBuffers puts it into effect.
#include "swap_interval.h"
#include "window_system.h"

#include <cstring>

namespace
{

// The interval a window starts with when neither the program nor the
// driver's settings say otherwise.
constexpr int default_swap_interval = 1;

// As Windows drivers list them: the extension-string extensions too.
constexpr const char *wgl_extensions =
    "WGL_ARB_extensions_string WGL_EXT_extensions_string WGL_EXT_swap_control";

// The window the current context draws to, or nullptr (ERROR_INVALID_HANDLE set).
Win32Window *window_of_current_context()
{
    Win32Window *w =
        wglGetCurrentContext() != nullptr ? window_from_device_context(wglGetCurrentDC()) : nullptr;
    if (w == nullptr)
        SetLastError(ERROR_INVALID_HANDLE);
    return w;
}

// Through void (*)(void), the type that stands for any function.
template <typename Function> PROC as_proc(Function function)
{
    return reinterpret_cast<PROC>(reinterpret_cast<void (*)(void)>(function));
}

// The interval swaps follow when the program asked for `requested` (-1:
// for nothing).
int interval_in_effect(int requested)
{
    const int interval = system_swap_interval(requested);
    return interval < 0 ? default_swap_interval : interval;
}

} // namespace

int effective_swap_interval(const Win32Window &window)
{
    return interval_in_effect(window.swap_interval);
}

BOOL WINAPI wglSwapIntervalEXT(int interval)
{
    Win32Window *w = window_of_current_context();
    if (w == nullptr)
        return FALSE;
    if (interval < 0) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    w->swap_interval = interval;
    return TRUE;
}

// What the program set, or the interval the window starts with.
int WINAPI wglGetSwapIntervalEXT(void)
{
    Win32Window *w = window_of_current_context();
    if (w == nullptr)
        return 0;
    if (w->swap_interval >= 0)
        return w->swap_interval;
    return interval_in_effect(-1) > 0 ? 1 : 0;
}

const char *WINAPI wglGetExtensionsStringEXT(void) { return wgl_extensions; }

const char *WINAPI wglGetExtensionsStringARB(HDC) { return wgl_extensions; }

// Only the WGL extension functions: OpenGL's own entry points are not
// looked up here.
PROC WINAPI wglGetProcAddress(LPCSTR name)
{
    if (wglGetCurrentContext() == nullptr || name == nullptr) {
        SetLastError(name == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    struct Entry {
        const char *name;
        PROC function;
    };
    const Entry entries[] = {
        {"wglSwapIntervalEXT", as_proc(wglSwapIntervalEXT)},
        {"wglGetSwapIntervalEXT", as_proc(wglGetSwapIntervalEXT)},
        {"wglGetExtensionsStringEXT", as_proc(wglGetExtensionsStringEXT)},
        {"wglGetExtensionsStringARB", as_proc(wglGetExtensionsStringARB)},
    };
    for (const Entry &e : entries)
        if (std::strcmp(e.name, name) == 0)
            return e.function;
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}
