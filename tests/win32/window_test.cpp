// Windows under Xvfb: the X window of each Win32 window, creation refused
// by the procedure, the client area and what the window manager is told,
// painting, and an OpenGL context whose pixels are read back from the
// screen.
#include "window_fixture.h"

#include "game_pixel_format.h"

#include "pixel_format_match.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <GL/gl.h>

#include <unistd.h>

#include <cstdlib>

#include <vector>

namespace
{

// The X window follows the Win32 one: a hidden window's is never mapped,
// and a destroyed window's goes with it. (The messages of a window's life
// are in the layer's tables, layer_api_test.cpp.)
TEST_F(LayerWindow, TheXWindowIsMappedOnlyWhenVisibleAndGoesWithTheWindow)
{
    ASSERT_NE(create(game_style & ~WS_VISIBLE), nullptr);
    Window w = find_window_named(x, caption);
    ASSERT_NE(w, 0u);
    EXPECT_FALSE(test_support::is_viewable(x, w));
    ASSERT_TRUE(DestroyWindow(hwnd));
    EXPECT_TRUE(test_support::wait_until(
        [&] { return find_window_named(x, caption) == 0; }));

    show();
    ASSERT_TRUE(DestroyWindow(hwnd));
    EXPECT_TRUE(test_support::wait_until(
        [&] { return find_window_named(x, caption) == 0; }));
}

TEST_F(LayerWindow, CreationFailsWhenTheProcedureRefuses)
{
    struct Case {
        UINT refused;
        LRESULT answer;
        std::vector<Expected> messages;
    } cases[] = {
        {WM_NCCREATE, FALSE, {{WM_NCCREATE, sent}, {WM_NCDESTROY, sent}}},
        {WM_CREATE,
         -1,
         {{WM_NCCREATE, sent}, {WM_CREATE, sent}, {WM_DESTROY, sent}, {WM_NCDESTROY, sent}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(message_name(c.refused));
        log.clear();
        log.set_handler([&](HWND, UINT m, WPARAM, LPARAM, LRESULT *result) {
            *result = c.answer;
            return m == c.refused;
        });
        EXPECT_EQ(create(), nullptr);
        expect_sequence(c.messages, log.messages());
        EXPECT_EQ(find_window_named(x, caption), 0u) << "X window left behind";
    }
}

// One property of an X window as bytes, or empty.
std::vector<unsigned char> property(Display *d, Window w, const char *name, Atom *type = nullptr)
{
    Atom actual;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    std::vector<unsigned char> bytes;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, AnyPropertyType,
                           &actual, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        size_t unit = format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long);
        bytes.assign(data, data + count * unit);
        XFree(data);
    }
    if (type != nullptr)
        *type = actual;
    return bytes;
}

std::string text_property(Display *d, Window w, const char *name)
{
    std::vector<unsigned char> bytes = property(d, w, name);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<long> long_property(Display *d, Window w, const char *name)
{
    std::vector<unsigned char> bytes = property(d, w, name);
    std::vector<long> values(bytes.size() / sizeof(long));
    memcpy(values.data(), bytes.data(), values.size() * sizeof(long));
    return values;
}

TEST_F(LayerWindow, ClientAreaAndWhatTheWindowManagerIsTold)
{
    struct Case {
        DWORD style;
        bool fixed_size;
        bool min_max_boxes;
    } cases[] = {
        {game_style, true, false},
        {WS_OVERLAPPEDWINDOW | WS_VISIBLE, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        if (hwnd != nullptr)
            DestroyWindow(hwnd);
        show(c.style);
        RECT client;
        ASSERT_TRUE(GetClientRect(hwnd, &client));
        EXPECT_EQ(client.right - client.left, 494);
        EXPECT_EQ(client.bottom - client.top, 462);
        XWindowAttributes attributes;
        ASSERT_TRUE(XGetWindowAttributes(x, x_window, &attributes));
        EXPECT_EQ(attributes.width, 494);
        EXPECT_EQ(attributes.height, 462);

        EXPECT_EQ(text_property(x, x_window, "WM_NAME"), caption);
        EXPECT_EQ(text_property(x, x_window, "_NET_WM_NAME"), caption);
        EXPECT_EQ(text_property(x, x_window, "WM_CLASS"),
                  std::string("win32_window_test\0Win32_window_test\0", 36));
        EXPECT_EQ(long_property(x, x_window, "_NET_WM_PID"), std::vector<long>{getpid()});

        XSizeHints size;
        long supplied;
        ASSERT_TRUE(XGetWMNormalHints(x, x_window, &size, &supplied));
        EXPECT_TRUE(size.flags & USPosition);
        EXPECT_EQ(size.x, 0);
        EXPECT_EQ(size.y, 0);
        EXPECT_EQ((size.flags & (PMinSize | PMaxSize)) == (PMinSize | PMaxSize), c.fixed_size);
        if (c.fixed_size) {
            EXPECT_EQ(size.min_width, 494);
            EXPECT_EQ(size.max_width, 494);
            EXPECT_EQ(size.min_height, 462);
            EXPECT_EQ(size.max_height, 462);
        }

        // _MOTIF_WM_HINTS: flags, functions, decorations; bits 3-4 and 5-6
        // are the minimise and maximise function and decoration.
        std::vector<long> motif = long_property(x, x_window, "_MOTIF_WM_HINTS");
        ASSERT_EQ(motif.size(), 5u);
        EXPECT_EQ((motif[1] & (3L << 3)) != 0, c.min_max_boxes);
        EXPECT_EQ((motif[2] & (3L << 5)) != 0, c.min_max_boxes);

        Atom *protocols;
        int count;
        ASSERT_TRUE(XGetWMProtocols(x, x_window, &protocols, &count));
        std::vector<Atom> list(protocols, protocols + count);
        XFree(protocols);
        EXPECT_EQ(list, std::vector<Atom>{XInternAtom(x, "WM_DELETE_WINDOW", False)});

        XWMHints *hints = XGetWMHints(x, x_window);
        ASSERT_NE(hints, nullptr);
        EXPECT_TRUE((hints->flags & InputHint) && hints->input);
        XFree(hints);
    }
}

// WM_CLASS names the program, as desktops need to pair the window with the
// program's desktop entry, and is there before the window is first mapped;
// the Win32 class name stays what Win32 code asks for.
TEST_F(LayerWindow, WmClassNamesTheProgramAndGetClassNameTheWin32Class)
{
    struct Case {
        const char *resource_name; // nullptr: not set
        std::string wm_class;
    } cases[] = {
        {nullptr, std::string("win32_window_test\0Win32_window_test\0", 36)},
        {"", std::string("win32_window_test\0Win32_window_test\0", 36)},
        {"candy", std::string("candy\0Win32_window_test\0", 24)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.resource_name == nullptr ? "RESOURCE_NAME unset" : c.resource_name);
        if (c.resource_name == nullptr)
            unsetenv("RESOURCE_NAME");
        else
            setenv("RESOURCE_NAME", c.resource_name, 1);
        if (hwnd != nullptr)
            DestroyWindow(hwnd);
        ASSERT_NE(create(game_style & ~WS_VISIBLE), nullptr);
        Window w = find_window_named(x, caption);
        ASSERT_NE(w, 0u);
        EXPECT_FALSE(test_support::is_viewable(x, w));
        EXPECT_EQ(text_property(x, w, "WM_CLASS"), c.wm_class);
    }
    unsetenv("RESOURCE_NAME");

    char name[16];
    EXPECT_EQ(GetClassNameA(hwnd, name, sizeof name), 8);
    EXPECT_STREQ(name, "Recorder");
    EXPECT_EQ(GetClassNameA(hwnd, name, 4), 3);
    EXPECT_STREQ(name, "Rec");
    DestroyWindow(hwnd);
    EXPECT_EQ(GetClassNameA(hwnd, name, sizeof name), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(LayerWindow, AnExposedWindowIsPaintedOnceThroughTheDefaultProcedure)
{
    register_recorder_class(0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), "WhiteRecorder");
    show(game_style, "WhiteRecorder");
    // The first paint erased the client area with the class's white brush.
    EXPECT_TRUE(
        test_support::near(test_support::read_pixel(x, x_window, 200, 200), {255, 255, 255}))
        << to_string(test_support::read_pixel(x, x_window, 200, 200));

    XClearArea(x, x_window, 0, 0, 0, 0, True); // an expose, as when uncovered
    XSync(x, False);
    ASSERT_TRUE(log.pump_until_count(2));
    log.pump();
    expect_sequence({{WM_PAINT, posted}, {WM_ERASEBKGND, sent}}, log.messages());

    // A procedure that does not validate keeps getting WM_PAINT.
    log.clear();
    log.set_handler([](HWND, UINT m, WPARAM, LPARAM, LRESULT *result) {
        *result = 0;
        return m == WM_PAINT;
    });
    XClearArea(x, x_window, 0, 0, 0, 0, True);
    XSync(x, False);
    ASSERT_TRUE(log.pump_until_count(1));
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    log.set_handler(nullptr);
    log.pump();
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "validated at last";
}

using test_support::game_pixel_format;

TEST_F(LayerWindow, AContextOnTheChosenPixelFormatDrawsIntoTheClientArea)
{
    show();
    HDC hdc = GetDC(hwnd);
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(GetDC(hwnd), hdc) << "a CS_OWNDC window keeps one device context";

    PIXELFORMATDESCRIPTOR want = game_pixel_format();
    int format = ChoosePixelFormat(hdc, &want);
    ASSERT_GT(format, 0);
    PIXELFORMATDESCRIPTOR have;
    ASSERT_GE(DescribePixelFormat(hdc, format, sizeof have, &have), format);
    EXPECT_TRUE(have.dwFlags & PFD_DOUBLEBUFFER);
    EXPECT_TRUE(have.dwFlags & PFD_SUPPORT_OPENGL);
    EXPECT_EQ(have.iPixelType, PFD_TYPE_RGBA);
    EXPECT_GE(have.cColorBits, 24);
    EXPECT_GE(have.cDepthBits, 16);

    EXPECT_EQ(wglCreateContext(hdc), nullptr) << "no context before the pixel format";
    ASSERT_TRUE(SetPixelFormat(hdc, format, &want));
    EXPECT_EQ(GetPixelFormat(hdc), format);
    EXPECT_FALSE(SetPixelFormat(hdc, format == 1 ? 2 : 1, &want)) << "set only once";

    HGLRC hglrc = wglCreateContext(hdc);
    ASSERT_NE(hglrc, nullptr);
    ASSERT_TRUE(wglMakeCurrent(hdc, hglrc));
    EXPECT_EQ(wglGetCurrentContext(), hglrc);
    EXPECT_EQ(wglGetCurrentDC(), hdc);

    // Red everywhere, a green left half: the viewport is the client area.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0, 1, 0);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1), glVertex2f(0, -1), glVertex2f(0, 1), glVertex2f(-1, 1);
    glEnd();
    ASSERT_TRUE(SwapBuffers(hdc));
    glFinish();
    struct Probe {
        int x, y;
        test_support::Rgb colour;
    } probes[] = {{5, 5, {0, 255, 0}},
                  {240, 456, {0, 255, 0}},
                  {250, 5, {255, 0, 0}},
                  {488, 456, {255, 0, 0}}};
    for (const Probe &p : probes) {
        EXPECT_TRUE(test_support::wait_until([&] {
            return test_support::near(test_support::read_pixel(x, x_window, p.x, p.y), p.colour);
        })) << p.x
            << "," << p.y << " is " << to_string(test_support::read_pixel(x, x_window, p.x, p.y));
    }

    EXPECT_EQ(ReleaseDC(hwnd, hdc), 1);
    EXPECT_EQ(GetDC(hwnd), hdc) << "still the window's after ReleaseDC";
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_TRUE(wglDeleteContext(hglrc));
    EXPECT_FALSE(wglDeleteContext(hglrc)) << "a deleted context is gone";
}

// The layer weighs only the formats that meet a request's minimums, and of
// those only the ones with its exact sizes when there are any; it must pick
// what weighing every format would.
TEST_F(LayerWindow, ChoosePixelFormatPicksWhatWeighingEveryFormatWould)
{
    show();
    HDC hdc = GetDC(hwnd);
    const int count = DescribePixelFormat(hdc, 1, 0, nullptr);
    ASSERT_GT(count, 0);
    std::vector<PixelFormatInfo> all(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(DescribePixelFormat(hdc, i + 1, sizeof all[i].pfd, &all[i].pfd), count);

    struct Request {
        const char *what;
        void (*adjust)(PIXELFORMATDESCRIPTOR &);
    };
    const Request requests[] = {
        {"the game's", [](PIXELFORMATDESCRIPTOR &) {}},
        {"single-buffered", [](PIXELFORMATDESCRIPTOR &p) { p.dwFlags &= ~PFD_DOUBLEBUFFER; }},
        {"any buffering", [](PIXELFORMATDESCRIPTOR &p) { p.dwFlags |= PFD_DOUBLEBUFFER_DONTCARE; }},
        {"alpha", [](PIXELFORMATDESCRIPTOR &p) { p.cAlphaBits = 8; }},
        {"stencil", [](PIXELFORMATDESCRIPTOR &p) { p.cStencilBits = 8; }},
        {"accumulation", [](PIXELFORMATDESCRIPTOR &p) { p.cAccumBits = 64; }},
        {"16-bit colour", [](PIXELFORMATDESCRIPTOR &p) { p.cColorBits = 16; }},
        {"no depth", [](PIXELFORMATDESCRIPTOR &p) { p.cDepthBits = 0; }},
        {"more depth than any format", [](PIXELFORMATDESCRIPTOR &p) { p.cDepthBits = 64; }},
        {"stereo", [](PIXELFORMATDESCRIPTOR &p) { p.dwFlags |= PFD_STEREO; }},
    };
    for (const Request &r : requests) {
        SCOPED_TRACE(std::string(r.what) + " request");
        PIXELFORMATDESCRIPTOR want = game_pixel_format();
        r.adjust(want);
        const int chosen = ChoosePixelFormat(hdc, &want);
        const int weighed = choose_pixel_format(want, all.data(), count);
        ASSERT_GT(chosen, 0);
        ASSERT_GT(weighed, 0);
        const PIXELFORMATDESCRIPTOR &a = all[chosen - 1].pfd, &b = all[weighed - 1].pfd;
        const DWORD buffering = PFD_DOUBLEBUFFER | PFD_STEREO;
        EXPECT_EQ(a.dwFlags & buffering, b.dwFlags & buffering);
        EXPECT_EQ(a.iPixelType, b.iPixelType);
        EXPECT_EQ(a.cColorBits, b.cColorBits);
        EXPECT_EQ(a.cAlphaBits, b.cAlphaBits);
        EXPECT_EQ(a.cDepthBits, b.cDepthBits);
        EXPECT_EQ(a.cStencilBits, b.cStencilBits);
        EXPECT_EQ(a.cAccumBits, b.cAccumBits);
        EXPECT_EQ(a.cAuxBuffers, b.cAuxBuffers);
    }
}

} // namespace
