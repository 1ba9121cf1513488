// SwapBuffers: shows the back buffer of a window's OpenGL drawable. Nothing
// but the GLX swap happens here; the game calls it every frame.
#include "window_table.h"
#include "x11_display.h"

#include <GL/glx.h>

BOOL WINAPI SwapBuffers(HDC hdc)
{
    Win32Window *w = window_from_device_context(hdc);
    X11Display *x = x11_display_if_open();
    if (w == nullptr || x == nullptr || w->gl_window == None) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    glXSwapBuffers(x->display, w->gl_window);
    return TRUE;
}
