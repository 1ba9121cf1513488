// The X server's pixel formats: its GLX configurations, described as
// Win32 describes pixel formats and narrowed to a request as ChoosePixelFormat
// needs them.
#include "glx_pixel_format.h"

#include "last_error.h"
#include "window_system.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>

namespace
{

// The device's formats: every RGBA configuration that draws to a window
// through an X visual, in the GLX library's order.
struct PixelFormatList {
    bool read;
    bool glx; // whether the server has the GLX extension at all
    int count;
    GLXFBConfig *configs;
    XVisualInfo *visuals; // the screen's visuals, for the formats' depths and shifts
    int visual_count;
};

PixelFormatList formats;

int attribute(Display *display, GLXFBConfig config, int name)
{
    int value = 0;
    glXGetFBConfigAttrib(display, config, name, &value);
    return value;
}

int lowest_bit(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
        mask >>= 1, ++shift;
    return mask == 0 ? 0 : shift;
}

BYTE byte_of(int value) { return static_cast<BYTE>(std::clamp(value, 0, 255)); }

PixelFormatInfo describe(X11Display &x, GLXFBConfig config)
{
    Display *d = x.display;
    PixelFormatInfo info{};
    PIXELFORMATDESCRIPTOR &pfd = info.pfd;
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_SWAP_EXCHANGE;
    if (attribute(d, config, GLX_DOUBLEBUFFER))
        pfd.dwFlags |= PFD_DOUBLEBUFFER;
    if (attribute(d, config, GLX_STEREO))
        pfd.dwFlags |= PFD_STEREO;
    bool rgba = (attribute(d, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) != 0;
    pfd.iPixelType = rgba ? PFD_TYPE_RGBA : PFD_TYPE_COLORINDEX;
    int red = attribute(d, config, GLX_RED_SIZE);
    int green = attribute(d, config, GLX_GREEN_SIZE);
    int blue = attribute(d, config, GLX_BLUE_SIZE);
    pfd.cColorBits = byte_of(rgba ? red + green + blue : attribute(d, config, GLX_BUFFER_SIZE));
    pfd.cRedBits = byte_of(red);
    pfd.cGreenBits = byte_of(green);
    pfd.cBlueBits = byte_of(blue);
    pfd.cAlphaBits = byte_of(attribute(d, config, GLX_ALPHA_SIZE));
    int accum_red = attribute(d, config, GLX_ACCUM_RED_SIZE);
    int accum_green = attribute(d, config, GLX_ACCUM_GREEN_SIZE);
    int accum_blue = attribute(d, config, GLX_ACCUM_BLUE_SIZE);
    int accum_alpha = attribute(d, config, GLX_ACCUM_ALPHA_SIZE);
    pfd.cAccumBits = byte_of(accum_red + accum_green + accum_blue + accum_alpha);
    pfd.cAccumRedBits = byte_of(accum_red);
    pfd.cAccumGreenBits = byte_of(accum_green);
    pfd.cAccumBlueBits = byte_of(accum_blue);
    pfd.cAccumAlphaBits = byte_of(accum_alpha);
    pfd.cDepthBits = byte_of(attribute(d, config, GLX_DEPTH_SIZE));
    pfd.cStencilBits = byte_of(attribute(d, config, GLX_STENCIL_SIZE));
    pfd.cAuxBuffers = byte_of(attribute(d, config, GLX_AUX_BUFFERS));
    pfd.iLayerType = PFD_MAIN_PLANE;
    // A caveat: the configuration is slow or non-conformant.
    info.degraded = attribute(d, config, GLX_CONFIG_CAVEAT) != GLX_NONE;

    // Of another depth than the screen's unless its visual is found to have it.
    info.off_display_depth = true;
    const VisualID id = static_cast<VisualID>(attribute(d, config, GLX_VISUAL_ID));
    for (int i = 0; i < formats.visual_count; ++i) {
        const XVisualInfo &visual = formats.visuals[i];
        if (visual.visualid != id)
            continue;
        pfd.cRedShift = byte_of(lowest_bit(visual.red_mask));
        pfd.cGreenShift = byte_of(lowest_bit(visual.green_mask));
        pfd.cBlueShift = byte_of(lowest_bit(visual.blue_mask));
        info.off_display_depth = visual.depth != x.depth;
        break;
    }
    return info;
}

// Reads the server's configurations once, keeping those a window can use.
PixelFormatList &pixel_formats(X11Display &x)
{
    if (formats.read)
        return formats;
    formats.read = true;
    // Asked first, so that the GLX library does not print that the
    // extension is missing.
    int error_base, event_base;
    formats.glx = glXQueryExtension(x.display, &error_base, &event_base);
    if (!formats.glx)
        return formats;
    // RGBA formats only: colour-index ones cannot be asked for together with
    // them, and X servers of today offer none.
    const int usable[] = {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_X_RENDERABLE, True, None};
    int count = 0;
    // NOTE: the GLX library dereferences a missing reply when the connection
    // has already been lost, so the round trip of the error trap comes first:
    // a lost connection then ends the program through the I/O error handler.
    x11_trap_errors(x.display);
    GLXFBConfig *configs = glXChooseFBConfig(x.display, x.screen, usable, &count);
    const bool answered =
        x11_untrap_errors(x.display, "ChoosePixelFormat: reading the GLX configurations");
    if (!answered || configs == nullptr || count <= 0) {
        if (configs != nullptr)
            XFree(configs);
        return formats;
    }
    XVisualInfo screen_visuals{};
    screen_visuals.screen = x.screen;
    formats.visuals =
        XGetVisualInfo(x.display, VisualScreenMask, &screen_visuals, &formats.visual_count);
    formats.configs = configs;
    formats.count = count;
    return formats;
}

// The GLX attributes of the formats that meet every minimum of a request:
// its kind of buffering, stereo and pixel type, and at least its colour,
// alpha, depth, stencil and auxiliary buffers.
void minimums_of(const PIXELFORMATDESCRIPTOR &request, int (&attributes)[32])
{
    int n = 0;
    auto add = [&](int name, int value) {
        attributes[n++] = name;
        attributes[n++] = value;
    };
    const bool rgba = request.iPixelType == PFD_TYPE_RGBA;
    add(GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT);
    add(GLX_X_RENDERABLE, True);
    add(GLX_RENDER_TYPE, rgba ? GLX_RGBA_BIT : GLX_COLOR_INDEX_BIT);
    if (!(request.dwFlags & PFD_DOUBLEBUFFER_DONTCARE))
        add(GLX_DOUBLEBUFFER, (request.dwFlags & PFD_DOUBLEBUFFER) ? True : False);
    if (!(request.dwFlags & PFD_STEREO_DONTCARE))
        add(GLX_STEREO, (request.dwFlags & PFD_STEREO) ? True : False);
    if (rgba) {
        // Colour bits are red + green + blue, at most 8 each as requests
        // for 32 bits mean.
        const int channel = std::min<int>(request.cColorBits, 24) / 3;
        add(GLX_RED_SIZE, channel);
        add(GLX_GREEN_SIZE, channel);
        add(GLX_BLUE_SIZE, channel);
        add(GLX_ALPHA_SIZE, request.cAlphaBits);
    } else {
        add(GLX_BUFFER_SIZE, request.cColorBits);
    }
    if (!(request.dwFlags & PFD_DEPTH_DONTCARE))
        add(GLX_DEPTH_SIZE, request.cDepthBits);
    add(GLX_STENCIL_SIZE, request.cStencilBits);
    add(GLX_AUX_BUFFERS, request.cAuxBuffers);
    attributes[n] = None;
}

// Whether a format has exactly the buffer sizes a request asks for. Such a
// format costs the request nothing but its caveat and visual depth (see
// choose_pixel_format), so the closest format is one of them whenever there
// is one. The attributes are read one by one until one differs: describing
// every candidate in full is what would take longest at start-up.
bool has_exact_sizes(Display *d, GLXFBConfig config, const PIXELFORMATDESCRIPTOR &want)
{
    if (!(want.dwFlags & PFD_DEPTH_DONTCARE) &&
        attribute(d, config, GLX_DEPTH_SIZE) != want.cDepthBits)
        return false;
    if (attribute(d, config, GLX_ALPHA_SIZE) != want.cAlphaBits ||
        attribute(d, config, GLX_STENCIL_SIZE) != want.cStencilBits ||
        attribute(d, config, GLX_AUX_BUFFERS) != want.cAuxBuffers)
        return false;
    const int colour = attribute(d, config, GLX_RED_SIZE) + attribute(d, config, GLX_GREEN_SIZE) +
                       attribute(d, config, GLX_BLUE_SIZE);
    if (want.cColorBits != 0 && colour != std::min<int>(want.cColorBits, 24))
        return false;
    const int accum =
        attribute(d, config, GLX_ACCUM_RED_SIZE) + attribute(d, config, GLX_ACCUM_GREEN_SIZE) +
        attribute(d, config, GLX_ACCUM_BLUE_SIZE) + attribute(d, config, GLX_ACCUM_ALPHA_SIZE);
    return accum == want.cAccumBits;
}

} // namespace

void read_pixel_formats(X11Display &x) { pixel_formats(x); }

GLXFBConfig fbconfig_of_pixel_format(X11Display &x, int format)
{
    PixelFormatList &list = pixel_formats(x);
    if (format < 1 || format > list.count)
        return nullptr;
    return list.configs[format - 1];
}

int system_pixel_format_count()
{
    X11Display *x = x11_display_if_open();
    if (x == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    PixelFormatList &list = pixel_formats(*x);
    if (!list.glx)
        set_last_error_reason(ERROR_NOT_SUPPORTED, "the X server has no OpenGL (GLX)");
    else if (list.count == 0)
        set_last_error_reason(ERROR_INVALID_PIXEL_FORMAT,
                              "the X server offers no OpenGL pixel formats for windows");
    return list.count;
}

PixelFormatInfo describe_system_pixel_format(int format)
{
    X11Display *x = x11_display_if_open();
    GLXFBConfig config = x != nullptr ? fbconfig_of_pixel_format(*x, format) : nullptr;
    return config != nullptr ? describe(*x, config) : PixelFormatInfo{};
}

// The server's own query finds the formats that meet the request's
// minimums; when any do, the closest is among them, and among those of
// exactly the request's sizes when there are such. Only otherwise are all
// formats weighed.
int system_pixel_formats_near(const PIXELFORMATDESCRIPTOR &request, int *near, int capacity)
{
    X11Display *x = x11_display_if_open();
    if (x == nullptr)
        return 0;
    PixelFormatList &list = pixel_formats(*x);
    int attributes[32];
    minimums_of(request, attributes);
    int meeting_count = 0;
    GLXFBConfig *meeting = glXChooseFBConfig(x->display, x->screen, attributes, &meeting_count);
    int count = 0;
    for (int m = 0; m < meeting_count && count < capacity; ++m)
        for (int i = 0; i < list.count; ++i)
            if (list.configs[i] == meeting[m]) {
                near[count++] = i + 1;
                break;
            }
    if (meeting != nullptr)
        XFree(meeting);
    if (count == 0)
        for (int i = 0; i < list.count && count < capacity; ++i)
            near[count++] = i + 1;
    int exact = 0;
    for (int k = 0; k < count; ++k)
        if (has_exact_sizes(x->display, list.configs[near[k] - 1], request))
            near[exact++] = near[k];
    return exact > 0 ? exact : count;
}
