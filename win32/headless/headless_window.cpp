// The headless window system's windows and pixel formats: nothing outside
// the layer, only what tests ask about.
#include "headless_window.h"
#include "headless.h"
#include "input_sink.h"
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
    // Shown: the whole client area is exposed.
    if (visible)
        report_exposed(w);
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

const PixelFormatInfo formats[] = {
    rgb8_pixel_format(true, 24, 8),
    rgb8_pixel_format(false, 24, 8),
    rgb8_pixel_format(true, 0, 0),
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
