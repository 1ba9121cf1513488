// The layer's API, as tables that run unchanged on every window system:
// the headless backend (no X server), X11 under Xvfb and the browser. A
// case that passes on one and fails on another is a defect of the layer.
// What differs between window systems is only how the driver
// (layer_driver.h) sends input.
#include "game_pixel_format.h"
#include "layer_driver.h"
#include "message_log.h"
#include "wait.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{

constexpr DWORD game_style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
constexpr int client_width = 494;
constexpr int client_height = 462;

// Messages no table here is about: pointer motion, and the painting a
// window system asks for whenever it likes.
const std::vector<UINT> incidental = {WM_MOUSEMOVE, WM_PAINT, WM_ERASEBKGND};

class Layer : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const std::string why = layer_driver::prepare();
        ASSERT_EQ(why, "") << "the window system is not there for the tests";
        register_recorder_class(0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        log.set_handler(nullptr);
        log.clear();
    }

    void TearDown() override
    {
        layer_driver::settle();
        if (hglrc != nullptr) {
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(hglrc);
        }
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
        log.pump();
    }

    HWND create(DWORD style = game_style)
    {
        hwnd = CreateWindowExA(0, "Recorder", caption, style, 0, 0, 500, 500, nullptr, nullptr,
                               nullptr, nullptr);
        return hwnd;
    }

    // A window on screen that takes input, its first messages handled.
    void show()
    {
        ASSERT_NE(create(), nullptr);
        ASSERT_TRUE(layer_driver::wait_until_shown(hwnd, caption)) << "the window never showed";
        log.pump();
        log.clear();
    }

    // The window given the game's pixel format and a current context.
    void open_context()
    {
        hdc = GetDC(hwnd);
        const PIXELFORMATDESCRIPTOR want = test_support::game_pixel_format();
        ASSERT_TRUE(SetPixelFormat(hdc, ChoosePixelFormat(hdc, &want), &want));
        hglrc = wglCreateContext(hdc);
        ASSERT_NE(hglrc, nullptr);
        ASSERT_TRUE(wglMakeCurrent(hdc, hglrc));
    }

    // Pumps until a sentinel (a right click at 30, 30) has come through, so
    // that everything sent before it has, too; returns what came before it.
    std::vector<Recorded> messages_up_to_a_sentinel(bool translate = false)
    {
        layer_driver::settle();
        layer_driver::button(hwnd, 3, true, 30, 30);
        layer_driver::button(hwnd, 3, false, 30, 30);
        layer_driver::settle();
        std::vector<Recorded> before;
        const bool arrived = test_support::wait_until([&] {
            log.pump(translate);
            for (const Recorded &r : log.messages(incidental))
                if (r.message == WM_RBUTTONUP)
                    return true;
            return false;
        });
        EXPECT_TRUE(arrived) << "the sentinel click never arrived";
        for (const Recorded &r : log.messages(incidental)) {
            if (r.message == WM_RBUTTONDOWN)
                break;
            before.push_back(r);
        }
        log.clear();
        return before;
    }

    MessageLog &log = MessageLog::instance();
    const char *caption = "Layer table window";
    HWND hwnd = nullptr;
    HDC hdc = nullptr;
    HGLRC hglrc = nullptr;
};

TEST_F(Layer, AWindowsLifeSendsItsMessagesInOrder)
{
    SCOPED_TRACE(layer_driver::window_system());
    struct Case {
        const char *what;
        DWORD style;
        std::vector<Expected> created;
    } cases[] = {
        {"visible",
         game_style,
         {{WM_NCCREATE, sent},
          {WM_CREATE, sent},
          {WM_SHOWWINDOW, sent, TRUE, 0},
          {WM_SIZE, sent, SIZE_RESTORED, MAKELPARAM(client_width, client_height)},
          {WM_MOVE, sent, 0, MAKELPARAM(3, 35)}}},
        {"hidden", game_style & ~WS_VISIBLE, {{WM_NCCREATE, sent}, {WM_CREATE, sent}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        ASSERT_NE(create(c.style), nullptr);
        expect_sequence(c.created, log.messages());
        RECT client;
        ASSERT_TRUE(GetClientRect(hwnd, &client));
        EXPECT_EQ(client.right, client_width);
        EXPECT_EQ(client.bottom, client_height);

        log.clear();
        PostMessageA(hwnd, WM_USER, 0, 0); // dropped with the window
        const HWND old = hwnd;
        ASSERT_TRUE(DestroyWindow(hwnd));
        expect_sequence({{WM_DESTROY, sent}, {WM_NCDESTROY, sent}}, log.messages());
        log.clear();
        log.pump();
        EXPECT_TRUE(log.messages().empty());
        EXPECT_FALSE(IsWindow(old));
        SetLastError(0);
        EXPECT_FALSE(PostMessageA(old, WM_USER, 0, 0));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
        // The slot goes to the next window under another handle.
        ASSERT_NE(create(c.style), nullptr);
        EXPECT_NE(hwnd, old);
        EXPECT_FALSE(IsWindow(old));
        DestroyWindow(hwnd);
    }
}

TEST_F(Layer, AVisibleWindowIsPaintedOnceWithItsBackgroundErased)
{
    ASSERT_NE(create(), nullptr);
    ASSERT_TRUE(layer_driver::wait_until_shown(hwnd, caption));
    ASSERT_TRUE(log.pump_until_count(1, {WM_MOUSEMOVE}));
    log.pump();
    std::vector<Recorded> painting;
    for (const Recorded &r : log.messages())
        if (r.message == WM_PAINT || r.message == WM_ERASEBKGND)
            painting.push_back(r);
    expect_sequence({{WM_PAINT, posted}, {WM_ERASEBKGND, sent}}, painting);
}

// Every handle the layer gives out names one kind of object: no stock
// object, icon, cursor or device context passes for a window, however many
// windows come and go.
TEST_F(Layer, NoHandleOfOneKindIsTakenForAnother)
{
    std::vector<HANDLE> others;
    for (int i = WHITE_BRUSH; i <= DC_PEN; ++i)
        if (HGDIOBJ object = GetStockObject(i))
            others.push_back(object);
    for (int id = 32512; id <= 32518; ++id)
        others.push_back(LoadIconA(nullptr, MAKEINTRESOURCE(id)));
    for (int id : {32512, 32513, 32514, 32515, 32516, 32646, 32648, 32649, 32650})
        others.push_back(LoadCursorA(nullptr, MAKEINTRESOURCE(id)));
    for (HANDLE h : others)
        ASSERT_NE(h, nullptr);

    std::vector<HWND> windows;
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(create(game_style & ~WS_VISIBLE), nullptr);
        const HDC dc = GetDC(hwnd);
        ASSERT_NE(dc, nullptr);
        EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(dc)));
        EXPECT_EQ(GetDC(reinterpret_cast<HWND>(dc)), nullptr);
        for (HANDLE h : others) {
            ASSERT_FALSE(IsWindow(static_cast<HWND>(h))) << h << " passes for a window";
            ASSERT_NE(static_cast<HANDLE>(hwnd), h);
            ASSERT_NE(static_cast<HANDLE>(dc), h);
        }
        // A window handle is no device context.
        EXPECT_EQ(ChoosePixelFormat(reinterpret_cast<HDC>(hwnd), nullptr), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_TRUE(std::find(windows.begin(), windows.end(), hwnd) == windows.end())
            << "a handle given twice";
        windows.push_back(hwnd);
        ASSERT_TRUE(DestroyWindow(hwnd));
    }
    for (HWND old : windows)
        ASSERT_FALSE(IsWindow(old));
}

TEST_F(Layer, SentMessagesComeAtOncePostedOnesInOrderAtThePump)
{
    show();
    PostMessageA(hwnd, WM_USER, 1, 0);
    PostMessageA(hwnd, WM_USER, 2, 0);
    EXPECT_EQ(SendMessageA(hwnd, WM_USER + 1, 3, 0), 0);
    expect_sequence({{WM_USER + 1, sent, 3, 0}}, log.messages(incidental));
    log.pump();
    expect_sequence({{WM_USER + 1, sent, 3, 0}, {WM_USER, posted, 1, 0}, {WM_USER, posted, 2, 0}},
                    log.messages(incidental));
}

// Each pixel-format call with what goes wrong, and the error it gives.
TEST_F(Layer, PixelFormatCallsCheckTheirArguments)
{
    ASSERT_NE(create(), nullptr);
    hdc = GetDC(hwnd);
    const int count = DescribePixelFormat(hdc, 1, 0, nullptr);
    ASSERT_GT(count, 0);
    const PIXELFORMATDESCRIPTOR game = test_support::game_pixel_format();
    PIXELFORMATDESCRIPTOR wrong_size = game;
    wrong_size.nSize = 0;
    const HDC bogus = reinterpret_cast<HDC>(hwnd);
    PIXELFORMATDESCRIPTOR out;

    struct Case {
        const char *what;
        std::function<int()> call;
        DWORD error;
    } cases[] = {
        {"Get, none set yet", [&] { return GetPixelFormat(hdc); }, ERROR_INVALID_PIXEL_FORMAT},
        {"Get, no DC", [&] { return GetPixelFormat(bogus); }, ERROR_INVALID_HANDLE},
        {"Choose, no request", [&] { return ChoosePixelFormat(hdc, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"Choose, no size", [&] { return ChoosePixelFormat(hdc, &wrong_size); },
         ERROR_INVALID_PARAMETER},
        {"Choose, no DC", [&] { return ChoosePixelFormat(bogus, &game); }, ERROR_INVALID_HANDLE},
        {"Describe, format 0", [&] { return DescribePixelFormat(hdc, 0, sizeof out, &out); },
         ERROR_INVALID_PIXEL_FORMAT},
        {"Describe, past the last",
         [&] { return DescribePixelFormat(hdc, count + 1, sizeof out, &out); },
         ERROR_INVALID_PIXEL_FORMAT},
        {"Describe, no DC", [&] { return DescribePixelFormat(bogus, 1, sizeof out, &out); },
         ERROR_INVALID_HANDLE},
        {"Set, format 0", [&] { return SetPixelFormat(hdc, 0, &game); },
         ERROR_INVALID_PIXEL_FORMAT},
        {"Set, past the last", [&] { return SetPixelFormat(hdc, count + 1, &game); },
         ERROR_INVALID_PIXEL_FORMAT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        EXPECT_EQ(c.call(), 0);
        EXPECT_EQ(GetLastError(), c.error);
    }

    // The game's request gets a double-buffered RGBA format that draws to
    // a window with OpenGL, set once.
    const int chosen = ChoosePixelFormat(hdc, &game);
    ASSERT_GT(chosen, 0);
    ASSERT_LE(chosen, count);
    ASSERT_EQ(DescribePixelFormat(hdc, chosen, sizeof out, &out), count);
    const DWORD needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    EXPECT_EQ(out.dwFlags & needed, needed);
    EXPECT_EQ(out.iPixelType, PFD_TYPE_RGBA);
    EXPECT_GE(out.cColorBits, 24);
    EXPECT_GE(out.cDepthBits, 16);
    ASSERT_TRUE(SetPixelFormat(hdc, chosen, &game));
    EXPECT_EQ(GetPixelFormat(hdc), chosen);
    EXPECT_TRUE(SetPixelFormat(hdc, chosen, &game)) << "the same again is harmless";
    const int other = chosen == 1 ? 2 : 1;
    SetLastError(0);
    EXPECT_FALSE(SetPixelFormat(hdc, other, &game)) << "a window's format is set once";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PIXEL_FORMAT));
    EXPECT_EQ(GetPixelFormat(hdc), chosen);
}

TEST_F(Layer, RenderingContextsAreMadeCurrentSwappedAndDeleted)
{
    ASSERT_NE(create(), nullptr);
    hdc = GetDC(hwnd);
    SetLastError(0);
    EXPECT_EQ(wglCreateContext(hdc), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PIXEL_FORMAT)) << "no format yet";
    SetLastError(0);
    EXPECT_FALSE(SwapBuffers(hdc));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << "nothing to swap";

    open_context();
    EXPECT_EQ(wglGetCurrentContext(), hglrc);
    EXPECT_EQ(wglGetCurrentDC(), hdc);
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(hglrc)));
    ASSERT_TRUE(wglSwapIntervalEXT(0));
    EXPECT_TRUE(SwapBuffers(hdc));

    if (layer_driver::has_threads()) {
        // The current context is the calling thread's.
        HGLRC elsewhere = hglrc;
        std::thread([&] { elsewhere = wglGetCurrentContext(); }).join();
        EXPECT_EQ(elsewhere, nullptr);
    }

    // Deleting the current context leaves none current; its handle is dead.
    ASSERT_TRUE(wglDeleteContext(hglrc));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(wglGetCurrentDC(), nullptr);
    SetLastError(0);
    EXPECT_FALSE(wglMakeCurrent(hdc, hglrc));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(wglDeleteContext(hglrc));
    hglrc = nullptr;
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr)) << "making none current is always fine";

    // A window destroyed under its current context takes it off.
    open_context();
    ASSERT_TRUE(DestroyWindow(hwnd));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_TRUE(wglDeleteContext(hglrc));
    hglrc = nullptr;
}

// Buffers that hold the text but not its terminating zero get the text cut
// short and always ended, never a byte past their end.
TEST_F(Layer, ABufferWithoutRoomForTheZeroGetsTheTextCutShort)
{
    ASSERT_NE(create(), nullptr);
    const std::string name = "Recorder";
    struct Case {
        int size;
        int length;
    } cases[] = {
        {static_cast<int>(name.size()), static_cast<int>(name.size()) - 1},
        {static_cast<int>(name.size()) + 1, static_cast<int>(name.size())},
        {1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[32];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(GetClassNameA(hwnd, buffer, c.size), c.length);
        EXPECT_EQ(std::string(buffer), name.substr(0, static_cast<size_t>(c.length)));
        EXPECT_EQ(buffer[c.size], '#') << "written past the end";
    }

    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    char full[256];
    const DWORD length =
        FormatMessageA(flags, nullptr, ERROR_INVALID_HANDLE, 0, full, sizeof full, nullptr);
    ASSERT_GT(length, 0u);
    for (DWORD size : {length, length + 1}) {
        SCOPED_TRACE(size);
        char buffer[256];
        std::memset(buffer, '#', sizeof buffer);
        SetLastError(0);
        const DWORD written =
            FormatMessageA(flags, nullptr, ERROR_INVALID_HANDLE, 0, buffer, size, nullptr);
        EXPECT_EQ(buffer[size], '#') << "written past the end";
        if (size == length) {
            EXPECT_EQ(written, 0u) << "no room for the zero";
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        } else {
            EXPECT_EQ(written, length);
            EXPECT_EQ(std::string(buffer), std::string(full));
        }
    }
}

// Presses and releases at the client area's edges: the last pixel inside
// belongs to the window, the first past its right and bottom edges does not.
TEST_F(Layer, ButtonsCountOnlyInsideTheClientArea)
{
    show();
    const int right = client_width - 1, bottom = client_height - 1;
    struct Case {
        const char *what;
        POINT press, release;
        std::vector<Expected> messages;
    } cases[] = {
        {"top left",
         {0, 0},
         {0, 0},
         {{WM_LBUTTONDOWN, posted, MK_LBUTTON, MAKELPARAM(0, 0)},
          {WM_LBUTTONUP, posted, 0, MAKELPARAM(0, 0)}}},
        {"bottom right",
         {right, bottom},
         {right, bottom},
         {{WM_LBUTTONDOWN, posted, MK_LBUTTON, MAKELPARAM(right, bottom)},
          {WM_LBUTTONUP, posted, 0, MAKELPARAM(right, bottom)}}},
        {"first pixel past the right edge", {client_width, 100}, {client_width, 100}, {}},
        {"first pixel past the bottom edge", {100, client_height}, {100, client_height}, {}},
        {"released past the right edge",
         {right, 100},
         {client_width, 100},
         {{WM_LBUTTONDOWN, posted, MK_LBUTTON, MAKELPARAM(right, 100)}}},
        {"released past the bottom edge",
         {100, bottom},
         {100, client_height},
         {{WM_LBUTTONDOWN, posted, MK_LBUTTON, MAKELPARAM(100, bottom)}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        layer_driver::button(hwnd, 1, true, c.press.x, c.press.y);
        layer_driver::button(hwnd, 1, false, c.release.x, c.release.y);
        expect_sequence(c.messages, messages_up_to_a_sentinel());
    }
}

TEST_F(Layer, AKeyArrivesWithItsScanCodeAndTypesItsCharacter)
{
    show();
    layer_driver::letter_key(hwnd, 'R', false);
    layer_driver::letter_key(hwnd, 'R', true);
    expect_sequence({{WM_KEYDOWN, posted, 'R', 0x00130001},
                     {WM_CHAR, posted, 'r', 0x00130001},
                     {WM_KEYUP, posted, 'R', static_cast<LPARAM>(0xC0130001u)}},
                    messages_up_to_a_sentinel(true));
}

TEST_F(Layer, TheCloseBoxClosesThroughTheSystemCommand)
{
    show();
    layer_driver::close_box(hwnd);
    const HWND closing = hwnd;
    ASSERT_TRUE(test_support::wait_until([&] {
        log.pump();
        return !IsWindow(closing);
    }));
    expect_sequence({{WM_SYSCOMMAND, posted, SC_CLOSE, 0},
                     {WM_CLOSE, sent},
                     {WM_DESTROY, sent},
                     {WM_NCDESTROY, sent}},
                    log.messages(incidental));
}

// A click that comes while SwapBuffers waits for the next frame is the next
// message the program takes: nothing is lost, and where the layer does the
// waiting itself, the click ends the wait.
TEST_F(Layer, InputThatArrivesWhileASwapWaitsIsTheNextMessage)
{
    show();
    open_context();
    ASSERT_TRUE(wglSwapIntervalEXT(0));
    ASSERT_TRUE(SwapBuffers(hdc));
    log.pump();
    log.clear();
    // A second a frame at 60 Hz: the click comes well inside the wait.
    ASSERT_TRUE(wglSwapIntervalEXT(60));
    ASSERT_TRUE(SwapBuffers(hdc)); // starts the schedule
    layer_driver::click_later(hwnd, 100, 100, 200);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(SwapBuffers(hdc));
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (layer_driver::input_ends_frame_waits()) {
        EXPECT_LT(waited, 0.8) << "the click did not end the wait";
    }
    ASSERT_TRUE(wglSwapIntervalEXT(0));
    layer_driver::settle();
    ASSERT_TRUE(log.pump_until_count(2, incidental));
    expect_sequence({{WM_LBUTTONDOWN, posted, MK_LBUTTON, MAKELPARAM(100, 100)},
                     {WM_LBUTTONUP, posted, 0, MAKELPARAM(100, 100)}},
                    log.messages(incidental));
}

} // namespace
