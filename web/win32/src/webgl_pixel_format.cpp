// ChoosePixelFormat, DescribePixelFormat, GetPixelFormat and SetPixelFormat
// in the browser: a canvas offers one pixel format, WebGL 1's default
// drawing buffer: double-buffered RGBA, 8 bits a channel, no alpha shown,
// a 16-bit depth buffer.
#include "pixel_format_match.h"
#include "window_table.h"

#include <cstring>

namespace
{

constexpr int format_count = 1;

PixelFormatInfo webgl_format()
{
    PixelFormatInfo info{};
    PIXELFORMATDESCRIPTOR &pfd = info.pfd;
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_SWAP_EXCHANGE;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cRedBits = pfd.cGreenBits = pfd.cBlueBits = 8;
    pfd.cRedShift = 16, pfd.cGreenShift = 8, pfd.cBlueShift = 0;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    info.screen_depth = true;
    return info;
}

} // namespace

int WINAPI ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR *ppfd)
{
    if (window_from_device_context(hdc) == nullptr || ppfd == nullptr) {
        SetLastError(ppfd == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return 0;
    }
    const PixelFormatInfo formats[format_count] = {webgl_format()};
    int format = choose_pixel_format(*ppfd, formats, format_count);
    if (format == 0)
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return format;
}

int WINAPI DescribePixelFormat(HDC hdc, int format, UINT bytes, LPPIXELFORMATDESCRIPTOR ppfd)
{
    if (window_from_device_context(hdc) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (ppfd != nullptr) {
        if (format < 1 || format > format_count) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        const PixelFormatInfo info = webgl_format();
        std::memcpy(ppfd, &info.pfd, bytes < sizeof info.pfd ? bytes : sizeof info.pfd);
    }
    return format_count;
}

int WINAPI GetPixelFormat(HDC hdc)
{
    Win32Window *w = window_from_device_context(hdc);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (w->pixel_format == 0)
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return w->pixel_format;
}

BOOL WINAPI SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR *)
{
    Win32Window *w = window_from_device_context(hdc);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (format < 1 || format > format_count) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    // A window's pixel format is set once.
    if (w->pixel_format != 0 && w->pixel_format != format) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    w->pixel_format = format;
    return TRUE;
}
