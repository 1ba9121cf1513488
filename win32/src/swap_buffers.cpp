// SwapBuffers: shows the back buffer of a window, then paces the window's
// frames to the display as a WGL swap interval does (1 by default): either
// the display or the driver waits, or the layer waits on the window
// system's clock until the next frame is due. The layer's wait watches the
// window system's events, so that input arriving meanwhile ends it and the
// next frame shows the input at once.
#include "swap_interval.h"
#include "window_system.h"

namespace
{

// Starts the window's pacer for the interval now in effect, which the
// driver's own swap control is told too.
void start_pacing(Win32Window &w, int interval)
{
    const Nanoseconds period = interval > 0 ? system_refresh_period(w) * interval : 0;
    const bool driver_waits = set_system_swap_interval(w, interval);
    w.pacer.start(interval, period, driver_waits && interval > 0);
}

} // namespace

BOOL WINAPI SwapBuffers(HDC hdc)
{
    Win32Window *w = window_from_device_context(hdc);
    if (w == nullptr || w->pixel_format == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const int interval = effective_swap_interval(*w);
    present_system_window(*w, interval);
    // A new interval takes effect from this swap's wait on, so that
    // looking up the display's timing never holds back a window's first frame.
    if (interval != w->pacer.interval())
        start_pacing(*w, interval);
    if (!w->pacer.paced())
        return TRUE;

    const PacedWait wait = w->pacer.after_swap(system_clock_now());
    if (wait.until == 0) {
        w->pacer.wait_ended(system_clock_now(), false);
        return TRUE;
    }
    const bool early = wait_for_system_events(wait.until, wait.input_ends_it);
    w->pacer.wait_ended(system_clock_now(), early);
    return TRUE;
}
