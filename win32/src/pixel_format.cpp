// ChoosePixelFormat, DescribePixelFormat, GetPixelFormat and SetPixelFormat
// over the window system's list of pixel formats. A format is described
// when first needed and kept: a window system may offer hundreds, and
// describing one can take a couple of dozen of its calls.
#include "last_error.h"
#include "pixel_format_match.h"
#include "window_system.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

struct Descriptions {
    std::vector<PixelFormatInfo> info;
    std::vector<bool> described;
};

Descriptions descriptions;

// The description of a 1-based format of the system's list.
const PixelFormatInfo &description(int format, int count)
{
    if (static_cast<int>(descriptions.info.size()) < count) {
        descriptions.info.resize(static_cast<size_t>(count));
        descriptions.described.resize(static_cast<size_t>(count));
    }
    const size_t i = static_cast<size_t>(format - 1);
    if (!descriptions.described[i]) {
        descriptions.info[i] = describe_system_pixel_format(format);
        descriptions.described[i] = true;
    }
    return descriptions.info[i];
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
    std::vector<int> candidates(static_cast<size_t>(count));
    candidates.resize(
        static_cast<size_t>(system_pixel_formats_near(*request, candidates.data(), count)));
    std::vector<PixelFormatInfo> weighed;
    weighed.reserve(candidates.size());
    for (int format : candidates)
        weighed.push_back(description(format, count));
    const int best =
        choose_pixel_format(*request, weighed.data(), static_cast<int>(weighed.size()));
    if (best == 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return 0;
    }
    return candidates[static_cast<size_t>(best - 1)];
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
    std::memcpy(pfd, &description(format, count).pfd, std::min<size_t>(size, sizeof *pfd));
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
