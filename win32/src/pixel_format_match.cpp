#include "pixel_format_match.h"

namespace
{

constexpr long ineligible = -1;

// What a request asks of one buffer size: at least that much, and not much
// more. Missing bits cost far more than spare ones.
long size_cost(int wanted, int have)
{
    if (have < wanted)
        return 1000L * (wanted - have);
    return have - wanted;
}

// Lower is better. The weights rank, in order: capabilities asked for,
// buffering and pixel type, colour, alpha, depth, the other buffers, and
// last the window system's drawbacks of a format.
long cost(const PIXELFORMATDESCRIPTOR &want, const PixelFormatInfo &format)
{
    const PIXELFORMATDESCRIPTOR &have = format.pfd;
    constexpr DWORD required =
        PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_SUPPORT_GDI;
    if ((want.dwFlags & required & ~have.dwFlags) != 0)
        return ineligible;

    long c = 0;
    if (!(want.dwFlags & PFD_DOUBLEBUFFER_DONTCARE) &&
        (want.dwFlags & PFD_DOUBLEBUFFER) != (have.dwFlags & PFD_DOUBLEBUFFER))
        c += 10000000;
    if (!(want.dwFlags & PFD_STEREO_DONTCARE) &&
        (want.dwFlags & PFD_STEREO) != (have.dwFlags & PFD_STEREO))
        c += 10000000;
    if (want.iPixelType != have.iPixelType)
        c += 10000000;

    // A request for 32 colour bits means 8 per channel with padding, as the
    // usual 32-bit formats are; colour bits here are red + green + blue.
    // No colour size asked for means any.
    int wanted_colour = want.cColorBits > 24 ? 24 : want.cColorBits;
    if (wanted_colour > 0)
        c += 100 * size_cost(wanted_colour, have.cColorBits);
    c += 50 * size_cost(want.cAlphaBits, have.cAlphaBits);
    if (!(want.dwFlags & PFD_DEPTH_DONTCARE))
        c += 10 * size_cost(want.cDepthBits, have.cDepthBits);
    c += size_cost(want.cStencilBits, have.cStencilBits);
    c += size_cost(want.cAccumBits, have.cAccumBits);
    c += size_cost(want.cAuxBuffers, have.cAuxBuffers);
    c *= 4;
    c += format.degraded ? 2 : 0;
    c += format.off_display_depth ? 1 : 0;
    return c;
}

} // namespace

int choose_pixel_format(const PIXELFORMATDESCRIPTOR &request, const PixelFormatInfo *formats,
                        int count)
{
    int best = 0;
    long best_cost = 0;
    for (int i = 0; i < count; ++i) {
        long c = cost(request, formats[i]);
        if (c == ineligible)
            continue;
        if (best == 0 || c < best_cost) {
            best = i + 1;
            best_cost = c;
        }
    }
    return best;
}

PixelFormatInfo rgb8_pixel_format(bool double_buffered, int depth_bits, int stencil_bits)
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
    pfd.cDepthBits = static_cast<BYTE>(depth_bits);
    pfd.cStencilBits = static_cast<BYTE>(stencil_bits);
    pfd.iLayerType = PFD_MAIN_PLANE;
    return info;
}
