// Frame pacing under Xvfb, where the driver's swaps never wait: SwapBuffers
// holds a window to about 60 frames a second at swap interval 1 (the
// default), shown or hidden, and lets it run at interval 0 or under
// vblank_mode=0, and waits for nothing more when the swap itself already
// takes a refresh; WGL_EXT_swap_control found through wglGetProcAddress and
// the WGL extension string, with its failures; and input arriving during a
// wait ending it, so that the next frame can show it.
#include "window_fixture.h"

#include "game_pixel_format.h"
#include "x11_display.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{

using Clock = std::chrono::steady_clock;

bool vblank_mode_zero()
{
    const char *mode = std::getenv("vblank_mode");
    return mode != nullptr && std::strcmp(mode, "0") == 0;
}

class SwapInterval : public LayerWindow
{
  protected:
    // A window with a current context, its messages so far handled.
    void open_with_context(DWORD style = game_style)
    {
        if (style & WS_VISIBLE) {
            show(style);
        } else {
            ASSERT_NE(create(style), nullptr);
        }
        hdc = GetDC(hwnd);
        const PIXELFORMATDESCRIPTOR want = test_support::game_pixel_format();
        ASSERT_TRUE(SetPixelFormat(hdc, ChoosePixelFormat(hdc, &want), &want));
        hglrc = wglCreateContext(hdc);
        ASSERT_NE(hglrc, nullptr);
        ASSERT_TRUE(wglMakeCurrent(hdc, hglrc));
        drain();
    }

    void TearDown() override
    {
        if (hglrc != nullptr) {
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(hglrc);
        }
        LayerWindow::TearDown();
    }

    // Handles every message waiting, including what the server still has.
    void drain()
    {
        XSync(x11_display_if_open()->display, False);
        log.pump();
    }

    // One frame; `held` stands for a driver whose swap itself waits that long.
    void frame(std::chrono::microseconds held = {})
    {
        glClear(GL_COLOR_BUFFER_BIT);
        std::this_thread::sleep_for(held);
        EXPECT_TRUE(SwapBuffers(hdc));
    }

    // How many swaps complete in one second.
    int swaps_in_one_second(std::chrono::microseconds held = {})
    {
        int swaps = 0;
        const Clock::time_point end = Clock::now() + std::chrono::seconds(1);
        while (Clock::now() < end) {
            frame(held);
            ++swaps;
        }
        return swaps;
    }

    HDC hdc = nullptr;
    HGLRC hglrc = nullptr;
};

// Paced frames at 60 Hz; unpaced ones are many more even on a busy machine.
constexpr int most_paced_swaps = 70;
constexpr int fewest_unpaced_swaps = 150;

TEST_F(SwapInterval, SwapsWaitForTheDisplayAtIntervalOne)
{
    if (vblank_mode_zero())
        GTEST_SKIP() << "vblank_mode=0 turns pacing off";
    struct Case {
        const char *what;
        DWORD style;
        int interval; // -1: left at the default
        bool paced;
    } cases[] = {
        {"the default interval", game_style, -1, true},
        {"interval 1, window hidden", game_style & ~WS_VISIBLE, 1, true},
        {"interval 0", game_style, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open_with_context(c.style);
        if (c.interval >= 0) {
            ASSERT_TRUE(wglSwapIntervalEXT(c.interval));
        }
        const int swaps = swaps_in_one_second();
        if (c.paced) {
            EXPECT_LE(swaps, most_paced_swaps);
        } else {
            EXPECT_GE(swaps, fewest_unpaced_swaps);
        }
        TearDown();
        hglrc = nullptr;
    }
}

// Frames that take a little over a refresh by themselves, as when the
// driver's swap already waits for the display: once the layer has judged a
// few dozen of them it waits for nothing more, so the rate is not halved
// (waiting on its own clock as well would give every other refresh).
TEST_F(SwapInterval, ADriverThatWaitsIsNotWaitedForAgain)
{
    if (vblank_mode_zero())
        GTEST_SKIP() << "vblank_mode=0 turns pacing off";
    open_with_context();
    const std::chrono::microseconds a_refresh_and_more(17500);
    for (int i = 0; i < 40; ++i)
        frame(a_refresh_and_more);
    // Unhalved about 57 (fewer when the machine is busy), halved at most 30.
    EXPECT_GE(swaps_in_one_second(a_refresh_and_more), 38) << "halved, it would be about 28";
}

// Run with vblank_mode=0 in the environment (a test of its own in ctest).
TEST_F(SwapInterval, VblankModeZeroTurnsPacingOff)
{
    if (!vblank_mode_zero())
        GTEST_SKIP() << "needs vblank_mode=0 in the environment";
    open_with_context();
    ASSERT_TRUE(wglSwapIntervalEXT(1));
    EXPECT_GE(swaps_in_one_second(), fewest_unpaced_swaps);
}

bool lists(const char *extensions, const std::string &name)
{
    return extensions != nullptr &&
           (" " + std::string(extensions) + " ").find(" " + name + " ") != std::string::npos;
}

TEST_F(SwapInterval, SwapControlIsFoundByNameWithACurrentContext)
{
    EXPECT_EQ(wglGetProcAddress("wglSwapIntervalEXT"), nullptr) << "no context is current yet";
    open_with_context();

    auto set = reinterpret_cast<PFNWGLSWAPINTERVALEXTPROC>(
        reinterpret_cast<void (*)(void)>(wglGetProcAddress("wglSwapIntervalEXT")));
    auto get = reinterpret_cast<PFNWGLGETSWAPINTERVALEXTPROC>(
        reinterpret_cast<void (*)(void)>(wglGetProcAddress("wglGetSwapIntervalEXT")));
    auto ext_string = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGEXTPROC>(
        reinterpret_cast<void (*)(void)>(wglGetProcAddress("wglGetExtensionsStringEXT")));
    auto arb_string = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
        reinterpret_cast<void (*)(void)>(wglGetProcAddress("wglGetExtensionsStringARB")));
    ASSERT_NE(set, nullptr);
    ASSERT_NE(get, nullptr);
    ASSERT_NE(ext_string, nullptr);
    ASSERT_NE(arb_string, nullptr);
    EXPECT_TRUE(lists(ext_string(), "WGL_EXT_swap_control")) << ext_string();
    EXPECT_TRUE(lists(arb_string(hdc), "WGL_EXT_swap_control")) << arb_string(hdc);

    EXPECT_EQ(get(), 1) << "a window starts at interval 1";
    EXPECT_TRUE(set(2));
    EXPECT_EQ(get(), 2);
    EXPECT_EQ(wglGetSwapIntervalEXT(), 2);

    SetLastError(0);
    EXPECT_EQ(wglGetProcAddress("wglSwapIntervalEXTX"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(wglGetProcAddress("wglNoSuchFunctionARB"), nullptr);
}

TEST_F(SwapInterval, CallsThatFailChangeNothing)
{
    SetLastError(0);
    EXPECT_FALSE(wglSwapIntervalEXT(0)) << "no context is current";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    open_with_context();
    ASSERT_TRUE(wglSwapIntervalEXT(3));
    SetLastError(0);
    EXPECT_FALSE(wglSwapIntervalEXT(-1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_EQ(wglGetSwapIntervalEXT(), 3);

    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_FALSE(wglSwapIntervalEXT(1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    ASSERT_TRUE(wglMakeCurrent(hdc, hglrc));
    EXPECT_EQ(wglGetSwapIntervalEXT(), 3);
}

// At interval 60 a frame is due a second after the last: a click that Xlib
// has already read off the connection (where a wait on the connection
// would not see it) ends the wait too, and the next pass of the loop finds
// it. A click arriving on the connection is a case of the layer's tables
// (layer_api_test.cpp).
TEST_F(SwapInterval, InputEndsTheWaitForTheNextFrame)
{
    if (vblank_mode_zero())
        GTEST_SKIP() << "vblank_mode=0 turns pacing off";
    enum class Click { Nothing, ReadByXlib };
    struct Case {
        const char *what;
        Click click;
    } cases[] = {
        {"nothing arrives", Click::Nothing},
        {"a click already read by Xlib", Click::ReadByXlib},
    };
    open_with_context();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(wglSwapIntervalEXT(60));
        drain();
        log.clear();
        if (c.click != Click::Nothing) {
            test_support::click(x, x_window, 100, 100);
            Display *layer = x11_display_if_open()->display;
            XSync(layer, False);
            ASSERT_GT(XEventsQueued(layer, QueuedAlready), 0);
        }
        const Clock::time_point start = Clock::now();
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(SwapBuffers(hdc));
        const double waited = std::chrono::duration<double>(Clock::now() - start).count();
        if (c.click == Click::Nothing) {
            EXPECT_GE(waited, 0.9);
            continue;
        }
        EXPECT_LT(waited, 0.5);
        log.pump();
        bool pressed = false;
        for (const Recorded &r : log.messages())
            pressed = pressed || r.message == WM_LBUTTONDOWN;
        EXPECT_TRUE(pressed) << "the click is the next message";
        // A fresh schedule for the next case.
        ASSERT_TRUE(wglSwapIntervalEXT(0));
        ASSERT_TRUE(SwapBuffers(hdc));
    }
}

} // namespace
