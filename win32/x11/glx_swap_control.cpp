#include "glx_swap_control.h"

#include <GL/glxext.h>

#include <cstring>

namespace
{

struct SwapControlFunctions {
    bool probed;
    GlxSwapControl kind;
    PFNGLXSWAPINTERVALEXTPROC ext;
    PFNGLXSWAPINTERVALMESAPROC mesa;
    PFNGLXSWAPINTERVALSGIPROC sgi;
};

SwapControlFunctions functions;

// Whether a space-separated extension list holds this exact name.
bool lists(const char *extensions, const char *name)
{
    const size_t length = std::strlen(name);
    for (const char *p = extensions; p != nullptr && *p != '\0';) {
        const char *end = std::strchr(p, ' ');
        const size_t word = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
        if (word == length && std::strncmp(p, name, length) == 0)
            return true;
        p = end != nullptr ? end + 1 : nullptr;
    }
    return false;
}

template <typename Function> Function find(const char *name)
{
    return reinterpret_cast<Function>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte *>(name)));
}

void probe(X11Display &x)
{
    functions.probed = true;
    const char *extensions = glXQueryExtensionsString(x.display, x.screen);
    if (lists(extensions, "GLX_EXT_swap_control")) {
        functions.ext = find<PFNGLXSWAPINTERVALEXTPROC>("glXSwapIntervalEXT");
        if (functions.ext != nullptr) {
            functions.kind = GlxSwapControl::Ext;
            return;
        }
    }
    if (lists(extensions, "GLX_MESA_swap_control")) {
        functions.mesa = find<PFNGLXSWAPINTERVALMESAPROC>("glXSwapIntervalMESA");
        if (functions.mesa != nullptr) {
            functions.kind = GlxSwapControl::Mesa;
            return;
        }
    }
    if (lists(extensions, "GLX_SGI_swap_control")) {
        functions.sgi = find<PFNGLXSWAPINTERVALSGIPROC>("glXSwapIntervalSGI");
        if (functions.sgi != nullptr)
            functions.kind = GlxSwapControl::Sgi;
    }
}

} // namespace

GlxSwapControl glx_swap_control(X11Display &x)
{
    if (!functions.probed)
        probe(x);
    return functions.kind;
}

bool set_driver_swap_interval(X11Display &x, GLXDrawable drawable, int interval)
{
    switch (glx_swap_control(x)) {
    case GlxSwapControl::Absent:
        return false;
    case GlxSwapControl::Ext: {
        // A bad drawable or interval is an X error; catch it.
        x11_trap_errors(x.display);
        functions.ext(x.display, drawable, interval);
        return x11_untrap_errors(x.display, "setting the driver's swap interval");
    }
    case GlxSwapControl::Mesa:
        return functions.mesa(static_cast<unsigned int>(interval)) == 0;
    case GlxSwapControl::Sgi:
        return interval > 0 && functions.sgi(interval) == 0;
    }
    return false;
}
