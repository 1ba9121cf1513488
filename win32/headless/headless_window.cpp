// The headless window system's windows and pixel formats: nothing outside
// the layer, only what tests ask about.
#include "headless_window.h"
#include "headless.h"
#include "window_system.h"

#include <cstring>
#include <new>

bool system_windows_available() { return true; }

const char *create_system_window(Win32Window &w, const SystemWindowRequest &request)
{
    w.system = new (std::nothrow) SystemWindow{};
    if (w.system == nullptr)
        return "no memory for the window";
    std::strncpy(w.system->caption, request.caption, sizeof w.system->caption - 1);
    w.system->background = -1;
    return nullptr;
}

void show_system_window(Win32Window &w, bool visible)
{
    w.system->visible = visible;
    // Shown: it needs painting, as an exposed X window does.
    if (visible)
        invalidate_window(&w, true);
}

void hide_system_window(Win32Window &w)
{
    if (w.system != nullptr)
        w.system->visible = false;
}

void destroy_system_window(Win32Window &w)
{
    delete w.system;
    w.system = nullptr;
}

bool fill_system_window(Win32Window &w, unsigned int rgb)
{
    w.system->background = static_cast<long>(rgb);
    return true;
}

bool headless::shown(HWND hwnd, Shown *out)
{
    Win32Window *w = window_from_handle(hwnd);
    if (w == nullptr || w->system == nullptr)
        return false;
    out->visible = w->system->visible;
    std::memcpy(out->caption, w->system->caption, sizeof out->caption);
    out->background = w->system->background;
    return true;
}

// ---- Pixel formats: double-buffered RGBA with depth and stencil, then the
// same single-buffered, then double-buffered without depth.

namespace
{

PixelFormatInfo headless_format(bool double_buffered, int depth, int stencil)
{
    PixelFormatInfo info{};
    PIXELFORMATDESCRIPTOR &pfd = info.pfd;
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_SWAP_EXCHANGE;
    if (double_buffered)
        pfd.dwFlags |= PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cRedBits = pfd.cGreenBits = pfd.cBlueBits = 8;
    pfd.cRedShift = 16, pfd.cGreenShift = 8, pfd.cBlueShift = 0;
    pfd.cDepthBits = static_cast<BYTE>(depth);
    pfd.cStencilBits = static_cast<BYTE>(stencil);
    pfd.iLayerType = PFD_MAIN_PLANE;
    info.screen_depth = true;
    return info;
}

const PixelFormatInfo formats[] = {
    headless_format(true, 24, 8),
    headless_format(false, 24, 8),
    headless_format(true, 0, 0),
};
constexpr int format_count = sizeof formats / sizeof formats[0];

} // namespace

int system_pixel_format_count() { return format_count; }

PixelFormatInfo describe_system_pixel_format(int format) { return formats[format - 1]; }

int system_pixel_formats_near(const PIXELFORMATDESCRIPTOR &, int *near, int capacity)
{
    int count = 0;
    for (int format = 1; format <= format_count && count < capacity; ++format)
        near[count++] = format;
    return count;
}

bool set_system_pixel_format(Win32Window &, int) { return true; }
