// SwapBuffers: shows the back buffer of a window's OpenGL drawable, then
// paces the window's frames to the display as a WGL swap interval does
// (1 by default): either the driver's own swap control waits, or the
// layer waits on its own clock until the next frame is due. The layer's
// wait watches the X connection, so that input arriving meanwhile ends it
// and the next frame shows the input at once.
#include "glx_swap_control.h"
#include "swap_interval.h"
#include "window_table.h"
#include "x11_display.h"
#include "x11_refresh_rate.h"

#include <GL/glx.h>

#include <poll.h>

#include <cerrno>
#include <ctime>

namespace
{

constexpr double fallback_refresh_rate = 60;

Nanoseconds monotonic_now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return Nanoseconds{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// Starts the window's pacer for the interval now in effect, and tells the
// driver's swap control the same interval when the window's context is
// current (MESA and SGI act on the current drawable).
void start_pacing(X11Display &x, Win32Window &w, int interval)
{
    Nanoseconds period = 0;
    bool driver_set_to_wait = false;
    if (interval > 0) {
        double rate = x11_refresh_rate(x, w.gl_window);
        if (rate <= 0)
            rate = fallback_refresh_rate;
        period = static_cast<Nanoseconds>(interval * 1e9 / rate);
    }
    const GlxSwapControl control = glx_swap_control(x);
    if (control == GlxSwapControl::Ext ||
        (control != GlxSwapControl::Absent && glXGetCurrentDrawable() == w.gl_window))
        driver_set_to_wait = set_driver_swap_interval(x, w.gl_window, interval) && interval > 0;
    w.pacer.start(interval, period, driver_set_to_wait);
}

// Waits until the time `until`, or, when input may end the wait, until an
// X event is waiting: read by Xlib already, or arriving on the
// connection. True when an event ended it.
bool wait_for_frame_slot(Display *display, Nanoseconds until, bool input_ends_it)
{
    // The swap's requests go to the server before anything waits.
    XFlush(display);
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        if (input_ends_it && XEventsQueued(display, QueuedAfterReading) > 0)
            return true;
        const Nanoseconds left = until - monotonic_now();
        if (left <= 0)
            return false;
        const timespec timeout{static_cast<time_t>(left / 1000000000),
                               static_cast<long>(left % 1000000000)};
        if (ppoll(&connection, input_ends_it ? 1 : 0, &timeout, nullptr) < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

BOOL WINAPI SwapBuffers(HDC hdc)
{
    Win32Window *w = window_from_device_context(hdc);
    X11Display *x = x11_display_if_open();
    if (w == nullptr || x == nullptr || w->gl_window == None) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    glXSwapBuffers(x->display, w->gl_window);
    // A new interval takes effect from this swap's wait on, so that
    // looking up the refresh rate never holds back a window's first frame.
    const int interval = effective_swap_interval(*w);
    if (interval != w->pacer.interval())
        start_pacing(*x, *w, interval);
    if (interval == 0)
        return TRUE;

    const PacedWait wait = w->pacer.after_swap(monotonic_now());
    if (wait.until == 0) {
        w->pacer.wait_ended(monotonic_now(), false);
        return TRUE;
    }
    const bool early = wait_for_frame_slot(x->display, wait.until, wait.input_ends_it);
    w->pacer.wait_ended(monotonic_now(), early);
    return TRUE;
}
