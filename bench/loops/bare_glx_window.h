// A bare Xlib + GLX window with its own connection and context: the floor
// of any frame loop on this platform, with nothing of the Win32 layer.
#pragma once

#include <GL/glx.h>
#include <X11/Xlib.h>

class BareGlxWindow
{
  public:
    // Opens a window of width x height pixels at (x, y) on the display named
    // by DISPLAY, with a double-buffered RGBA configuration: the one whose
    // GLX_FBCONFIG_ID is fbconfig_id, or when it is 0 the first that
    // glXChooseFBConfig offers for the game's request (8 bits a colour, no
    // alpha, a 16-bit depth buffer). ok() says whether that worked, error()
    // why not.
    BareGlxWindow(int x, int y, int width, int height, int fbconfig_id = 0);
    ~BareGlxWindow();
    BareGlxWindow(const BareGlxWindow &) = delete;
    BareGlxWindow &operator=(const BareGlxWindow &) = delete;

    bool ok() const { return error_ == nullptr; }
    const char *error() const { return error_; }
    Display *display() const { return display_; }
    Window window() const { return window_; }

    void make_current();
    // Takes every waiting X event and drops it, as a frame loop would.
    void drain_events();
    void swap();

  private:
    Display *display_ = nullptr;
    Window window_ = None;
    Colormap colormap_ = None;
    GLXContext context_ = nullptr;
    const char *error_ = nullptr;
};
