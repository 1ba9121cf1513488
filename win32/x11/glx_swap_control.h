// The GL driver's own swap interval on the layer's screen: the first of
// GLX_EXT_swap_control, GLX_MESA_swap_control and GLX_SGI_swap_control
// that the screen's GLX extension string lists and whose function the
// driver has.
#pragma once

#include "x11_display.h"

#include <GL/glx.h>

enum class GlxSwapControl { Absent, Ext, Mesa, Sgi };

// Which one the driver offers; looked up once.
GlxSwapControl glx_swap_control(X11Display &x);

// Sets the driver's swap interval for a drawable (with MESA and SGI: the
// drawable of the current context, which must be it). True when the driver
// took the interval; SGI takes no 0.
bool set_driver_swap_interval(X11Display &x, GLXDrawable drawable, int interval);
