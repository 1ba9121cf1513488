// The headless window system's rendering contexts, which draw nowhere, and
// its display: presenting shows nothing, and frames are paced at the
// refresh rate set_refresh_rate gives (60 Hz unless a test sets another).
#include "headless.h"
#include "window_system.h"

#include <atomic>
#include <new>

struct SystemContext {
    int pixel_format;
};

namespace
{

std::atomic<double> refresh_rate{60};

} // namespace

void headless::set_refresh_rate(double hertz) { refresh_rate = hertz; }

SystemContext *create_system_context(Win32Window &w)
{
    SystemContext *c = new (std::nothrow) SystemContext{w.pixel_format};
    if (c == nullptr)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return c;
}

bool make_system_context_current(SystemContext *, Win32Window *) { return true; }

void destroy_system_context(SystemContext *c, SystemContext *, Win32Window *) { delete c; }

void present_system_window(Win32Window &, int) {}

// No driver, and no settings of one.
int system_swap_interval(int requested) { return requested; }

Nanoseconds system_refresh_period(Win32Window &)
{
    return static_cast<Nanoseconds>(1e9 / refresh_rate.load());
}

bool set_system_swap_interval(Win32Window &, int) { return false; }
