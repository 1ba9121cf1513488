// The thread's message queue without a display: retrieval order, the quit
// request, filters, capacity, failures on invalid handles, and the failure
// of CreateWindowExA when no display can be opened.
#include "message_log.h"
#include "message_queue.h"
#include "pixel_format_match.h"
#include "resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");
static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(WORD) == 2, "Win32 sizes");
static_assert((WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU) == 0x90C80000u, "game style");
static_assert((PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER) == 0x25, "pfd flags");

namespace
{

// A queued message as the tests see it: identifier, window and wParam.
struct Taken {
    UINT message;
    WPARAM wParam;
    bool operator==(const Taken &o) const { return message == o.message && wParam == o.wParam; }
};

std::ostream &operator<<(std::ostream &out, const Taken &t)
{
    return out << message_name(t.message) << "(" << t.wParam << ")";
}

std::vector<Taken> take_all(HWND hwnd = nullptr, UINT first = 0, UINT last = 0)
{
    std::vector<Taken> taken;
    MSG msg;
    while (taken.size() < 5000 && PeekMessageA(&msg, hwnd, first, last, PM_REMOVE))
        taken.push_back(Taken{msg.message, msg.wParam});
    return taken;
}

MSG input(UINT message, WPARAM wParam) { return MSG{nullptr, message, wParam, 0, 0, {0, 0}}; }

class MessageQueue : public ::testing::Test
{
  protected:
    void SetUp() override { take_all(); }
    void TearDown() override { take_all(); }
};

TEST_F(MessageQueue, PostedMessagesComeOutInOrderAndPeekReturnsZeroWhenEmpty)
{
    for (WPARAM i = 1; i <= 3; ++i)
        ASSERT_TRUE(PostMessageA(nullptr, WM_USER, i, 0));
    EXPECT_EQ(take_all(), (std::vector<Taken>{{WM_USER, 1}, {WM_USER, 2}, {WM_USER, 3}}));
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, QuitComesAfterPostedMessagesButAheadOfQueuedInput)
{
    post_input_message(input(WM_KEYUP, 'Q'), 0); // a key release already queued
    PostMessageA(nullptr, WM_USER, 1, 0);
    PostQuitMessage(7);
    PostMessageA(nullptr, WM_USER, 2, 0);
    EXPECT_EQ(take_all(),
              (std::vector<Taken>{{WM_USER, 1}, {WM_USER, 2}, {WM_QUIT, 7}, {WM_KEYUP, 'Q'}}));
}

TEST_F(MessageQueue, QuitComesOutOnceWithTheLastCode)
{
    PostQuitMessage(1);
    PostQuitMessage(3);
    EXPECT_EQ(take_all(), (std::vector<Taken>{{WM_QUIT, 3}}));
}

TEST_F(MessageQueue, NoRemoveLeavesTheQuitRequestQueued)
{
    PostQuitMessage(4);
    MSG msg;
    for (int peek = 0; peek < 2; ++peek) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(Taken({msg.message, msg.wParam}), (Taken{WM_QUIT, 4}));
    }
    EXPECT_EQ(take_all(), (std::vector<Taken>{{WM_QUIT, 4}}));
}

TEST_F(MessageQueue, NoRemoveLeavesTheMessageAndRangesPickTheFirstInRange)
{
    PostMessageA(nullptr, WM_USER, 1, 0);
    PostMessageA(nullptr, WM_USER + 5, 2, 0);
    PostMessageA(nullptr, WM_USER, 3, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 1, WM_USER + 9, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_EQ(take_all(), (std::vector<Taken>{{WM_USER, 1}, {WM_USER, 3}}));
}

TEST_F(MessageQueue, QuitIgnoresTheMessageRange)
{
    PostQuitMessage(0);
    EXPECT_EQ(take_all(nullptr, WM_KEYFIRST, WM_KEYLAST), (std::vector<Taken>{{WM_QUIT, 0}}));
}

TEST_F(MessageQueue, HoldsAThousandMessagesInOrderAcrossTheWrapAndRefusesMore)
{
    std::vector<Taken> expected;
    WPARAM next = 0;
    auto post = [&](int n) {
        for (int i = 0; i < n; ++i, ++next) {
            ASSERT_TRUE(PostMessageA(nullptr, WM_USER, next, 0)) << next;
            expected.push_back({WM_USER, next});
        }
    };
    post(1000);
    std::vector<Taken> taken;
    MSG msg;
    for (int i = 0; i < 600 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
        taken.push_back({msg.message, msg.wParam});
    post(600);
    SetLastError(0);
    while (PostMessageA(nullptr, WM_USER, 99999, 0))
        ASSERT_LT(expected.size() + 1, 5000u) << "the queue never fills";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
    for (const Taken &t : take_all())
        if (t.wParam != 99999)
            taken.push_back(t);
    EXPECT_EQ(taken, expected);
}

TEST_F(MessageQueue, CallsWithInvalidHandlesFailHarmlessly)
{
    HWND bogus = reinterpret_cast<HWND>(0x1234);
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(bogus, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(SendMessageA(bogus, WM_USER, 0, 0), 0);
    EXPECT_FALSE(DestroyWindow(bogus));
    EXPECT_FALSE(IsWindow(bogus));
    EXPECT_EQ(GetDC(bogus), nullptr);
    RECT rect;
    EXPECT_FALSE(GetClientRect(bogus, &rect));
    EXPECT_FALSE(SwapBuffers(reinterpret_cast<HDC>(0x40010001)));
    EXPECT_EQ(wglCreateContext(nullptr), nullptr);
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr)); // unbinding nothing is fine
    EXPECT_FALSE(wglDeleteContext(reinterpret_cast<HGLRC>(0x20010001)));
    MSG thread_message{nullptr, WM_USER, 0, 0, 0, {0, 0}};
    EXPECT_EQ(DispatchMessageA(&thread_message), 0);
}

TEST(WindowClasses, RegisterOnceByNameWhateverTheCaseAndCreateFailsForUnknownClasses)
{
    register_recorder_class(0, nullptr, "QueueTestClass");
    WNDCLASSA wc = {};
    wc.lpfnWndProc = MessageLog::procedure;
    wc.lpszClassName = "queuetestclass";
    SetLastError(0);
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST(Resources, SystemIconCursorAndStockBrushAreValidHandles)
{
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
    EXPECT_NE(GetStockObject(BLACK_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetStockObject(9), nullptr); // no stock object has that number
}

// A class's cursor handle names the system cursor the window system shows
// over the window; a handle of another kind with the same number names none.
TEST(Resources, ACursorHandleNamesItsSystemCursor)
{
    for (WORD id : {32512, 32513, 32514, 32515, 32516, 32646, 32648, 32649, 32650}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(system_cursor_of(LoadCursorA(nullptr, MAKEINTRESOURCE(id))), id);
    }
    const HICON icon = LoadIconA(nullptr, MAKEINTRESOURCE(32512));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(system_cursor_of(reinterpret_cast<HCURSOR>(icon)), 0);
    EXPECT_EQ(system_cursor_of(nullptr), 0);
}

// The text FormatMessageA gives for code, or "" when it gives none.
std::string message_text(DWORD code, DWORD flags = 0, DWORD size = 256)
{
    char text[256] = {};
    DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | flags, nullptr,
                       code, 0, text, size, nullptr);
    return std::string(text, length);
}

// A failing call says why through the last error, as Win32 does, and the
// layer prints nothing of its own.
TEST(NoDisplay, CreateWindowFailsSayingWhyThroughTheLastErrorAndPrintsNothing)
{
    register_recorder_class();
    struct Case {
        const char *display;
        const char *why;
    };
    const Case cases[] = {{":4321", "cannot open X display \":4321\"\r\n"},
                          {"", "no X display (DISPLAY is not set)\r\n"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.display);
        setenv("DISPLAY", c.display, 1);
        MessageLog::instance().clear();
        SetLastError(ERROR_SUCCESS);
        testing::internal::CaptureStderr();
        HWND hwnd = CreateWindowExA(0, "Recorder", "x", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                    nullptr, nullptr, nullptr, nullptr);
        const DWORD error = GetLastError();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(hwnd, nullptr);
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
        EXPECT_EQ(message_text(error), c.why);
        EXPECT_TRUE(MessageLog::instance().messages().empty()) << "no window, no messages";
    }
}

TEST(MessageText, GivesTheReasonOfTheLastErrorThenTheSystemTextOfACode)
{
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    const DWORD error = GetLastError();
    ASSERT_EQ(error, static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_EQ(message_text(error), "no window class \"NoSuchClass\" is registered\r\n");
    EXPECT_EQ(message_text(error, FORMAT_MESSAGE_MAX_WIDTH_MASK),
              "no window class \"NoSuchClass\" is registered")
        << "no line end when the width mask asks for none";
    SetLastError(error); // restoring the same code keeps the reason
    EXPECT_EQ(message_text(error), "no window class \"NoSuchClass\" is registered\r\n");

    SetLastError(ERROR_SUCCESS); // another code: the reason is gone
    EXPECT_EQ(message_text(ERROR_CANNOT_FIND_WND_CLASS), "Cannot find window class.\r\n");

    struct Failure {
        DWORD code;
        DWORD size;
        DWORD error;
    };
    const Failure failures[] = {{0xDEAD, 256, ERROR_MR_MID_NOT_FOUND},
                                {ERROR_CANNOT_FIND_WND_CLASS, 8, ERROR_INSUFFICIENT_BUFFER}};
    for (const Failure &f : failures) {
        SCOPED_TRACE(f.code);
        EXPECT_EQ(message_text(f.code, 0, f.size), "");
        EXPECT_EQ(GetLastError(), f.error);
    }
}

// ChoosePixelFormat's choice among a device's formats.
PixelFormatInfo format(DWORD flags, int colour, int alpha, int depth, int stencil = 0)
{
    PixelFormatInfo f{};
    f.pfd.nSize = sizeof f.pfd;
    f.pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | flags;
    f.pfd.iPixelType = PFD_TYPE_RGBA;
    f.pfd.cColorBits = static_cast<BYTE>(colour);
    f.pfd.cAlphaBits = static_cast<BYTE>(alpha);
    f.pfd.cDepthBits = static_cast<BYTE>(depth);
    f.pfd.cStencilBits = static_cast<BYTE>(stencil);
    f.off_display_depth = alpha != 0;
    return f;
}

PIXELFORMATDESCRIPTOR request(DWORD flags, int colour, int alpha, int depth)
{
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = flags;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = static_cast<BYTE>(colour);
    pfd.cAlphaBits = static_cast<BYTE>(alpha);
    pfd.cDepthBits = static_cast<BYTE>(depth);
    return pfd;
}

TEST(ChoosePixelFormat, PicksTheClosestFormatThatDrawsToAWindowWithOpenGL)
{
    const DWORD gl = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    const PixelFormatInfo formats[] = {
        format(0, 24, 0, 24),                   // 1: single-buffered
        format(PFD_DOUBLEBUFFER, 24, 8, 24, 8), // 2: with alpha and stencil
        format(PFD_DOUBLEBUFFER, 24, 0, 24),    // 3: 8 bits a channel, no alpha
        format(PFD_DOUBLEBUFFER, 16, 0, 16),    // 4: 5-6-5
        format(PFD_DOUBLEBUFFER, 24, 0, 0),     // 5: no depth buffer
    };
    struct Case {
        const char *what;
        PIXELFORMATDESCRIPTOR want;
        int chosen;
    } cases[] = {
        {"the game's request", request(gl | PFD_DOUBLEBUFFER, 32, 0, 16), 3},
        {"alpha asked for", request(gl | PFD_DOUBLEBUFFER, 32, 8, 16), 2},
        {"single buffer", request(gl, 24, 0, 16), 1},
        {"16-bit colour", request(gl | PFD_DOUBLEBUFFER, 16, 0, 16), 4},
        {"no depth needed", request(gl | PFD_DOUBLEBUFFER, 24, 0, 0), 5},
        {"depth don't care", request(gl | PFD_DOUBLEBUFFER | PFD_DEPTH_DONTCARE, 24, 0, 32), 3},
        {"GDI drawing, which none offers", request(gl | PFD_SUPPORT_GDI, 24, 0, 16), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(choose_pixel_format(c.want, formats, 5), c.chosen) << c.what;
}

} // namespace
