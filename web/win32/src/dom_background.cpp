// Erasing a window's background in the browser: the canvas is given the
// class brush's colour as its background when the window is made, and that
// is what shows until the first frame; erasing is answered from the brush.
#include "stock_objects.h"
#include "window_background.h"

bool erase_window_background(Win32Window &w)
{
    unsigned int rgb;
    return brush_colour(w.window_class->wc.hbrBackground, &rgb);
}
