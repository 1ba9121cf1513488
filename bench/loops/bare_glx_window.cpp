#include "bare_glx_window.h"

#include <X11/Xutil.h>

namespace
{

GLXFBConfig choose_config(Display *display, int fbconfig_id)
{
    const int by_id[] = {GLX_FBCONFIG_ID, fbconfig_id, None};
    const int by_request[] = {GLX_DRAWABLE_TYPE,
                              GLX_WINDOW_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_DOUBLEBUFFER,
                              True,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              GLX_DEPTH_SIZE,
                              16,
                              None};
    int count = 0;
    GLXFBConfig *configs = glXChooseFBConfig(display, DefaultScreen(display),
                                             fbconfig_id != 0 ? by_id : by_request, &count);
    if (configs == nullptr)
        return nullptr;
    // The closest to the game's request: a 16-bit depth buffer, no alpha.
    GLXFBConfig config = count > 0 ? configs[0] : nullptr;
    for (int i = 0; i < count; ++i) {
        int depth = 0, alpha = 0;
        glXGetFBConfigAttrib(display, configs[i], GLX_DEPTH_SIZE, &depth);
        glXGetFBConfigAttrib(display, configs[i], GLX_ALPHA_SIZE, &alpha);
        if (depth == 16 && alpha == 0) {
            config = configs[i];
            break;
        }
    }
    XFree(configs);
    return config;
}

} // namespace

BareGlxWindow::BareGlxWindow(int x, int y, int width, int height, int fbconfig_id)
{
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        error_ = "cannot open the X display (is DISPLAY set?)";
        return;
    }
    GLXFBConfig config = choose_config(display_, fbconfig_id);
    XVisualInfo *visual = config != nullptr ? glXGetVisualFromFBConfig(display_, config) : nullptr;
    if (visual == nullptr) {
        error_ = "no double-buffered RGBA GLX configuration";
        return;
    }
    const Window root = DefaultRootWindow(display_);
    colormap_ = XCreateColormap(display_, root, visual->visual, AllocNone);
    XSetWindowAttributes attributes{};
    attributes.colormap = colormap_;
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | ButtonPressMask;
    window_ = XCreateWindow(display_, root, x, y, static_cast<unsigned int>(width),
                            static_cast<unsigned int>(height), 0, visual->depth, InputOutput,
                            visual->visual, CWColormap | CWBackPixmap | CWBorderPixel | CWEventMask,
                            &attributes);
    XFree(visual);
    XStoreName(display_, window_, "bare GLX loop");
    XMapWindow(display_, window_);
    context_ = glXCreateNewContext(display_, config, GLX_RGBA_TYPE, nullptr, True);
    if (context_ == nullptr) {
        error_ = "cannot create a GLX context";
        return;
    }
    make_current();
}

BareGlxWindow::~BareGlxWindow()
{
    if (display_ == nullptr)
        return;
    if (context_ != nullptr) {
        if (glXGetCurrentContext() == context_)
            glXMakeCurrent(display_, None, nullptr);
        glXDestroyContext(display_, context_);
    }
    if (window_ != None)
        XDestroyWindow(display_, window_);
    if (colormap_ != None)
        XFreeColormap(display_, colormap_);
    XCloseDisplay(display_);
}

void BareGlxWindow::make_current() { glXMakeCurrent(display_, window_, context_); }

void BareGlxWindow::drain_events()
{
    for (int waiting = XPending(display_); waiting > 0; --waiting) {
        XEvent event;
        XNextEvent(display_, &event);
    }
}

void BareGlxWindow::swap() { glXSwapBuffers(display_, window_); }
