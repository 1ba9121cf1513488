// ChoosePixelFormat, DescribePixelFormat, GetPixelFormat and SetPixelFormat
// over the window system's list of pixel formats. A format is described
// when first needed and kept: a window system may offer hundreds, and
// describing one can take a couple of dozen of its calls.
#include "last_error.h"
#include "pixel_format_match.h"
#include "window_system.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{

// The descriptions asked for so far, by format, for a list of count formats.
struct Descriptions {
    int count;
    PixelFormatInfo *info;
    bool *described;
};

Descriptions descriptions;

// The description of a 1-based format of the system's list; described
// afresh each time if there is no memory to keep it.
PixelFormatInfo description(int format, int count)
{
    Descriptions &d = descriptions;
    if (d.count != count) {
        delete[] d.info;
        delete[] d.described;
        d.info = new (std::nothrow) PixelFormatInfo[static_cast<size_t>(count)];
        d.described = new (std::nothrow) bool[static_cast<size_t>(count)]();
        d.count = d.info != nullptr && d.described != nullptr ? count : 0;
    }
    if (d.count == 0)
        return describe_system_pixel_format(format);
    const int i = format - 1;
    if (!d.described[i]) {
        d.info[i] = describe_system_pixel_format(format);
        d.described[i] = true;
    }
    return d.info[i];
}

Win32Window *window_of(HDC hdc)
{
    Win32Window *w = window_from_device_context(hdc);
    if (w == nullptr)
        SetLastError(ERROR_INVALID_HANDLE);
    return w;
}

} // namespace

int WINAPI ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR *request)
{
    if (window_of(hdc) == nullptr)
        return 0;
    if (request == nullptr || request->nSize != sizeof(PIXELFORMATDESCRIPTOR)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int count = system_pixel_format_count(); // sets the reason when 0
    if (count == 0)
        return 0;
    // The closest format is among those the system finds near the request;
    // only these are described and weighed.
    int *candidates = new (std::nothrow) int[static_cast<size_t>(count)];
    PixelFormatInfo *weighed = new (std::nothrow) PixelFormatInfo[static_cast<size_t>(count)];
    const bool room = candidates != nullptr && weighed != nullptr;
    int best = 0;
    if (room) {
        const int near = system_pixel_formats_near(*request, candidates, count);
        for (int k = 0; k < near; ++k)
            weighed[k] = description(candidates[k], count);
        best = choose_pixel_format(*request, weighed, near);
        if (best != 0)
            best = candidates[best - 1];
    }
    delete[] candidates;
    delete[] weighed;
    if (best == 0)
        SetLastError(room ? ERROR_INVALID_PIXEL_FORMAT : ERROR_NOT_ENOUGH_MEMORY);
    return best;
}

// The number of formats; with a descriptor, also the format's description
// (as much of it as fits `size`).
int WINAPI DescribePixelFormat(HDC hdc, int format, UINT size, LPPIXELFORMATDESCRIPTOR pfd)
{
    if (window_of(hdc) == nullptr)
        return 0;
    const int count = system_pixel_format_count();
    if (pfd == nullptr)
        return count;
    if (format < 1 || format > count) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return 0;
    }
    const PixelFormatInfo info = description(format, count);
    std::memcpy(pfd, &info.pfd, std::min<size_t>(size, sizeof *pfd));
    return count;
}

int WINAPI GetPixelFormat(HDC hdc)
{
    Win32Window *w = window_of(hdc);
    if (w == nullptr)
        return 0;
    if (w->pixel_format == 0)
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return w->pixel_format;
}

// A window's pixel format is set once; setting the same one again is harmless.
BOOL WINAPI SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR *)
{
    Win32Window *w = window_of(hdc);
    if (w == nullptr)
        return FALSE;
    if (w->pixel_format != 0) {
        if (w->pixel_format == format)
            return TRUE;
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    if (format < 1 || format > system_pixel_format_count()) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    if (!set_system_pixel_format(*w, format)) // sets the reason
        return FALSE;
    w->pixel_format = format;
    return TRUE;
}
