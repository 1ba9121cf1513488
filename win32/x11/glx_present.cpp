// Presenting a window's frame over GLX, and how the display paces it: the
// refresh rate of the output that shows the window (XRandR, 60 Hz when
// none is known) and the driver's own swap control, when it has one.
#include "glx_swap_control.h"
#include "window_system.h"
#include "x11_display.h"
#include "x11_refresh_rate.h"
#include "x11_window.h"

#include <GL/glx.h>

namespace
{

constexpr double fallback_refresh_rate = 60;

} // namespace

void present_system_window(Win32Window &w, int)
{
    X11Display *x = x11_display_if_open();
    if (x != nullptr)
        glXSwapBuffers(x->display, w.system->gl_window);
}

Nanoseconds system_refresh_period(Win32Window &w)
{
    X11Display *x = x11_display_if_open();
    if (x == nullptr)
        return 0;
    double rate = x11_refresh_rate(*x, w.system->gl_window);
    if (rate <= 0)
        rate = fallback_refresh_rate;
    return static_cast<Nanoseconds>(1e9 / rate);
}

// MESA and SGI act on the current drawable: the interval is set through
// them only while the window's context is current.
bool set_system_swap_interval(Win32Window &w, int interval)
{
    X11Display *x = x11_display_if_open();
    if (x == nullptr)
        return false;
    const Window drawable = w.system->gl_window;
    const GlxSwapControl control = glx_swap_control(*x);
    if (control == GlxSwapControl::Ext ||
        (control != GlxSwapControl::Absent && glXGetCurrentDrawable() == drawable))
        return set_driver_swap_interval(*x, drawable, interval);
    return false;
}
