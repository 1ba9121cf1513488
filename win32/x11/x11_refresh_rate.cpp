/*
 * Finds the refresh rate by computing it from the timings of the mode each CRTC is running. The
 * window's centre is translated to root coordinates and looked up among the CRTC rectangles.
 */
#include "x11_refresh_rate.h"

#include <X11/extensions/Xrandr.h>

namespace
{

double rate_of_mode(const XRRScreenResources &resources, RRMode id)
{
    for (int i = 0; i < resources.nmode; ++i) {
        const XRRModeInfo &mode = resources.modes[i];
        if (mode.id != id)
            continue;
        // The rate is the pixel clock over the pixels in a whole frame, blanking included:
        // 148500000 / (2200 * 1125) is 60 Hz. Double scan sends each line twice; interlace sends
        // half the lines per field, so it doubles the result.
        double lines = mode.vTotal;
        if (mode.modeFlags & RR_DoubleScan)
            lines *= 2;
        if (mode.modeFlags & RR_Interlace)
            lines /= 2;
        if (mode.dotClock == 0 || mode.hTotal == 0 || lines == 0)
            return 0;
        return static_cast<double>(mode.dotClock) / (mode.hTotal * lines);
    }
    return 0;
}

// The right and bottom edges are exclusive, so with two 1920-wide outputs side by side, x = 1920
// belongs only to the second.
bool holds(const XRRCrtcInfo &crtc, int x, int y)
{
    return x >= crtc.x && y >= crtc.y && x < crtc.x + static_cast<int>(crtc.width) &&
           y < crtc.y + static_cast<int>(crtc.height);
}

} // namespace

double x11_refresh_rate(X11Display &x, Window window)
{
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(x.display, &event_base, &error_base) ||
        !XRRQueryVersion(x.display, &major, &minor) || (major == 1 && minor < 2))
        return 0;

    XWindowAttributes attributes;
    int centre_x = 0, centre_y = 0;
    Window child;
    if (XGetWindowAttributes(x.display, window, &attributes))
        XTranslateCoordinates(x.display, window, x.root, attributes.width / 2,
                              attributes.height / 2, &centre_x, &centre_y, &child);

    XRRScreenResources *resources = XRRGetScreenResourcesCurrent(x.display, x.root);
    if (resources == nullptr)
        return 0;
    double first_lit = 0, under_window = 0;
    for (int i = 0; i < resources->ncrtc && under_window == 0; ++i) {
        XRRCrtcInfo *crtc = XRRGetCrtcInfo(x.display, resources, resources->crtcs[i]);
        if (crtc == nullptr)
            continue;
        // A CRTC without a mode is switched off and has no rate.
        if (crtc->mode != None) {
            const double rate = rate_of_mode(*resources, crtc->mode);
            if (first_lit == 0)
                first_lit = rate;
            if (holds(*crtc, centre_x, centre_y))
                under_window = rate;
        }
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    return under_window != 0 ? under_window : first_lit;
}
