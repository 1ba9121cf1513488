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
#include <stdexcept>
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

// A key of the PC keyboard as the tables press it: the driver's name for
// it, its virtual key and its scan code.
struct Key {
    const char *code;
    UINT vk;
    unsigned int scan_code;
    bool extended = false; // lParam bit 24
};
const Key key_q{"KeyQ", 'Q', 0x10}, key_r{"KeyR", 'R', 0x13}, key_7{"Digit7", '7', 0x08},
    key_f4{"F4", VK_F4, 0x3E}, key_f5{"F5", VK_F5, 0x3F}, key_escape{"Escape", VK_ESCAPE, 0x01},
    key_enter{"Enter", VK_RETURN, 0x1C}, key_space{"Space", VK_SPACE, 0x39},
    key_shift{"ShiftLeft", VK_SHIFT, 0x2A}, key_control{"ControlLeft", VK_CONTROL, 0x1D},
    key_alt{"AltLeft", VK_MENU, 0x38}, key_left{"ArrowLeft", VK_LEFT, 0x4B, true},
    key_delete{"Delete", VK_DELETE, 0x53, true};

// The extended keys of the PC keyboard, each with its scan code.
const Key extended_keys[] = {
    key_left,
    {"ArrowRight", VK_RIGHT, 0x4D, true},
    {"ArrowUp", VK_UP, 0x48, true},
    {"ArrowDown", VK_DOWN, 0x50, true},
    {"Insert", VK_INSERT, 0x52, true},
    key_delete,
    {"Home", VK_HOME, 0x47, true},
    {"End", VK_END, 0x4F, true},
    {"PageUp", VK_PRIOR, 0x49, true},
    {"PageDown", VK_NEXT, 0x51, true},
    {"ControlRight", VK_CONTROL, 0x1D, true},
    {"AltRight", VK_MENU, 0x38, true},
    {"NumpadEnter", VK_RETURN, 0x1C, true},
    {"NumpadDivide", VK_DIVIDE, 0x35, true},
};
const Key &extended_key(const char *code)
{
    for (const Key &k : extended_keys)
        if (std::strcmp(k.code, code) == 0)
            return k;
    throw std::invalid_argument(code);
}

// How a key message comes: a first press, a press of a key already down
// (the keyboard's repeat), or the release; with Alt (a system key) or not.
enum Stroke { first_press, repeat_press, release };
enum Context { plain, with_alt };

// A key message's lParam: repeat count 1, the scan code, and the extended
// (24), Alt context (29), previous-state (30) and transition (31) bits.
LPARAM key_bits(const Key &k, Stroke stroke, Context context)
{
    DWORD bits = 1 | k.scan_code << 16;
    bits |= k.extended ? 1u << 24 : 0;
    bits |= context == with_alt ? 1u << 29 : 0;
    bits |= stroke != first_press ? 1u << 30 : 0;
    bits |= stroke == release ? 1u << 31 : 0;
    return static_cast<LPARAM>(bits);
}
Expected key_down(const Key &k, Context context = plain, Stroke stroke = first_press)
{
    return {static_cast<UINT>(context == with_alt ? WM_SYSKEYDOWN : WM_KEYDOWN), posted, k.vk,
            key_bits(k, stroke, context)};
}
Expected key_up(const Key &k, Context context = plain)
{
    return {static_cast<UINT>(context == with_alt ? WM_SYSKEYUP : WM_KEYUP), posted, k.vk,
            key_bits(k, release, context)};
}
// The character message TranslateMessage posts for a press, with its lParam.
Expected typed(WPARAM character, const Key &k, Context context = plain, Stroke stroke = first_press)
{
    return {static_cast<UINT>(context == with_alt ? WM_SYSCHAR : WM_CHAR), posted, character,
            key_bits(k, stroke, context)};
}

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

    HWND create(DWORD style = game_style, const char *class_name = "Recorder")
    {
        hwnd = CreateWindowExA(0, class_name, caption, style, 0, 0, 500, 500, nullptr, nullptr,
                               nullptr, nullptr);
        return hwnd;
    }

    // A window on screen that takes input, its first messages handled.
    void show(const char *class_name = "Recorder")
    {
        ASSERT_NE(create(game_style, class_name), nullptr);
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

    // Pumps until a sentinel (a press and release of F12, which no table
    // uses) has come through, so that everything sent before it has, too;
    // returns what came before it.
    std::vector<Recorded> messages_up_to_a_sentinel(bool translate = false)
    {
        layer_driver::settle();
        layer_driver::key(hwnd, "F12", false);
        layer_driver::key(hwnd, "F12", true);
        layer_driver::settle();
        const auto is_sentinel = [](const Recorded &r, UINT message) {
            return r.message == message && r.wParam == VK_F12;
        };
        std::vector<Recorded> before;
        const bool arrived = test_support::wait_until([&] {
            log.pump(translate);
            for (const Recorded &r : log.messages(incidental))
                if (is_sentinel(r, WM_KEYUP))
                    return true;
            return false;
        });
        EXPECT_TRUE(arrived) << "the sentinel key never arrived";
        for (const Recorded &r : log.messages(incidental)) {
            if (is_sentinel(r, WM_KEYDOWN))
                break;
            before.push_back(r);
        }
        log.clear();
        return before;
    }

    // Presses the keys, in order, then releases them in the reverse order.
    void chord(const std::vector<const char *> &keys)
    {
        for (const char *k : keys)
            layer_driver::key(hwnd, k, false);
        for (auto k = keys.rbegin(); k != keys.rend(); ++k)
            layer_driver::key(hwnd, *k, true);
    }

    // A procedure that keeps its window on WM_CLOSE, as the game does.
    void keep_the_window_on_close()
    {
        log.set_handler([](HWND, UINT m, WPARAM, LPARAM, LRESULT *result) {
            *result = 0;
            return m == WM_CLOSE;
        });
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
        const HDC old_dc = GetDC(hwnd);
        ASSERT_TRUE(DestroyWindow(hwnd));
        expect_sequence({{WM_DESTROY, sent}, {WM_NCDESTROY, sent}}, log.messages());
        log.clear();
        log.pump();
        EXPECT_TRUE(log.messages().empty());
        EXPECT_FALSE(IsWindow(old));
        SetLastError(0);
        EXPECT_FALSE(PostMessageA(old, WM_USER, 0, 0));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
        // Nothing else takes the dead handle, nor its device context.
        EXPECT_FALSE(DestroyWindow(old));
        EXPECT_EQ(GetDC(old), nullptr);
        EXPECT_EQ(SendMessageA(old, WM_USER, 0, 0), 0);
        EXPECT_FALSE(SwapBuffers(old_dc));
        EXPECT_TRUE(log.messages().empty());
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

    // A context is made current only on a DC of its own pixel format: not
    // on one with none set, nor on one with another.
    open_context();
    const HWND other = CreateWindowExA(0, "Recorder", "Other window", game_style & ~WS_VISIBLE, 0,
                                       0, 500, 500, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    const HDC other_dc = GetDC(other);
    SetLastError(0);
    EXPECT_FALSE(wglMakeCurrent(other_dc, hglrc)) << "a DC with no pixel format";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PIXEL_FORMAT));
    EXPECT_EQ(wglGetCurrentContext(), hglrc) << "a failed call leaves the current context";
    EXPECT_EQ(wglGetCurrentDC(), hdc);
    const int count = DescribePixelFormat(hdc, 1, 0, nullptr);
    if (count > 1) {
        const int other_format = GetPixelFormat(hdc) == 1 ? 2 : 1;
        const PIXELFORMATDESCRIPTOR want = test_support::game_pixel_format();
        ASSERT_TRUE(SetPixelFormat(other_dc, other_format, &want));
        SetLastError(0);
        EXPECT_FALSE(wglMakeCurrent(other_dc, hglrc)) << "a DC with another pixel format";
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PIXEL_FORMAT));
        EXPECT_EQ(wglGetCurrentDC(), hdc);
    }
    ASSERT_TRUE(DestroyWindow(other));
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    ASSERT_TRUE(wglDeleteContext(hglrc));
    hglrc = nullptr;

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

// A class name fills the class's name field with its terminating zero, and
// no more: the longest fits and is given back whole, one byte longer is
// refused and no class is registered under it.
TEST_F(Layer, TheLongestClassNameFitsAndOneByteMoreIsRefused)
{
    const std::string longest(255, 'L');
    const std::string too_long = longest + "L";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = MessageLog::procedure;
    wc.lpszClassName = too_long.c_str();
    SetLastError(0);
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(create(game_style & ~WS_VISIBLE, too_long.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));

    wc.lpszClassName = longest.c_str();
    ASSERT_NE(RegisterClassA(&wc), 0);
    ASSERT_NE(create(game_style & ~WS_VISIBLE, longest.c_str()), nullptr);
    char name[300];
    EXPECT_EQ(GetClassNameA(hwnd, name, sizeof name), 255);
    EXPECT_EQ(std::string(name), longest);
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
        {"pressed past the right edge, released inside", {client_width + 100, 100}, {100, 100}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        layer_driver::button(hwnd, 1, true, c.press.x, c.press.y);
        layer_driver::button(hwnd, 1, false, c.release.x, c.release.y);
        expect_sequence(c.messages, messages_up_to_a_sentinel());
    }
}

// Keys as virtual-key messages with their lParam bits: a chord's keys are
// pressed in order and released in the reverse order.
TEST_F(Layer, KeysArriveAsVirtualKeysWithTheirLParamBits)
{
    show();
    struct Case {
        const char *what;
        std::vector<Key> chord;
        std::vector<Expected> messages;
    } cases[] = {
        {"q", {key_q}, {key_down(key_q), key_up(key_q)}},
        {"Shift+q is still Q",
         {key_shift, key_q},
         {key_down(key_shift), key_down(key_q), key_up(key_q), key_up(key_shift)}},
        {"Control",
         {key_control, key_r},
         {key_down(key_control), key_down(key_r), key_up(key_r), key_up(key_control)}},
        {"Alt+q is a system key",
         {key_alt, key_q},
         {key_down(key_alt, with_alt), key_down(key_q, with_alt), key_up(key_q, with_alt),
          key_up(key_alt, with_alt)}},
        {"Control+Alt (AltGr) is no system key",
         {key_control, key_alt, key_q},
         {key_down(key_control), key_down(key_alt), key_down(key_q), key_up(key_q), key_up(key_alt),
          key_up(key_control)}},
        {"Escape", {key_escape}, {key_down(key_escape), key_up(key_escape)}},
        {"digit", {key_7}, {key_down(key_7), key_up(key_7)}},
        {"function key", {key_f5}, {key_down(key_f5), key_up(key_f5)}},
        {"arrow, an extended key", {key_left}, {key_down(key_left), key_up(key_left)}},
        {"space", {key_space}, {key_down(key_space), key_up(key_space)}},
        {"return", {key_enter}, {key_down(key_enter), key_up(key_enter)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<const char *> codes;
        for (const Key &k : c.chord)
            codes.push_back(k.code);
        chord(codes);
        expect_sequence(c.messages, messages_up_to_a_sentinel());
    }
}

// Every extended key, pressed and released alone, with its scan code and
// the extended bit (24); the right Alt is a system key, as the left one is.
TEST_F(Layer, EveryExtendedKeyArrivesWithItsScanCode)
{
    show();
    for (const Key &k : extended_keys) {
        SCOPED_TRACE(k.code);
        const Context context = k.vk == VK_MENU ? with_alt : plain;
        chord({k.code});
        expect_sequence({key_down(k, context), key_up(k, context)}, messages_up_to_a_sentinel());
    }
    // With another key: the right Control and Alt as the left ones.
    const Key &control = extended_key("ControlRight"), &alt = extended_key("AltRight");
    chord({control.code, key_r.code});
    expect_sequence({key_down(control), key_down(key_r), key_up(key_r), key_up(control)},
                    messages_up_to_a_sentinel());
    chord({alt.code, key_q.code});
    expect_sequence({key_down(alt, with_alt), key_down(key_q, with_alt), key_up(key_q, with_alt),
                     key_up(alt, with_alt)},
                    messages_up_to_a_sentinel());
}

// Keys that type no character between keys that do, tapped one after
// another: each character follows its own key's WM_KEYDOWN, and no other
// key gets one (Delete types none on Win32, whatever the window system
// says it typed).
TEST_F(Layer, TranslateMessageTypesNothingForKeysWithoutACharacter)
{
    show();
    const struct {
        Key key;
        WPARAM typed; // 0 for none
    } taps[] = {
        {key_r, 'r'},
        {key_delete, 0},
        {key_q, 'q'},
        {key_left, 0},
        {extended_key("ArrowUp"), 0},
        {key_7, '7'},
        {extended_key("ArrowRight"), 0},
        {extended_key("ArrowDown"), 0},
        {key_f5, 0},
        {extended_key("NumpadEnter"), '\r'},
        {extended_key("Insert"), 0},
        {extended_key("NumpadDivide"), '/'},
        {extended_key("Home"), 0},
        {extended_key("End"), 0},
        {extended_key("PageUp"), 0},
        {extended_key("PageDown"), 0},
        {key_space, ' '},
        {key_delete, 0},
    };
    std::vector<Expected> expected;
    for (const auto &t : taps) {
        chord({t.key.code});
        expected.push_back(key_down(t.key));
        if (t.typed != 0)
            expected.push_back(typed(t.typed, t.key));
        expected.push_back(key_up(t.key));
    }
    expect_sequence(expected, messages_up_to_a_sentinel(true));
}

// The character each press types, posted by TranslateMessage right after
// the key's own message and with its lParam.
TEST_F(Layer, TranslateMessagePostsTheCharacterAKeyTypes)
{
    show();
    struct Case {
        const char *what;
        std::vector<Key> chord;
        std::vector<Expected> messages;
    } cases[] = {
        {"r", {key_r}, {key_down(key_r), typed('r', key_r), key_up(key_r)}},
        {"Shift+q types Q",
         {key_shift, key_q},
         {key_down(key_shift), key_down(key_q), typed('Q', key_q), key_up(key_q),
          key_up(key_shift)}},
        {"Control+r types its control character",
         {key_control, key_r},
         {key_down(key_control), key_down(key_r), typed(0x12, key_r), key_up(key_r),
          key_up(key_control)}},
        {"Alt+r types a system character",
         {key_alt, key_r},
         {key_down(key_alt, with_alt), key_down(key_r, with_alt), typed('r', key_r, with_alt),
          key_up(key_r, with_alt), key_up(key_alt, with_alt)}},
        {"Escape",
         {key_escape},
         {key_down(key_escape), typed(0x1B, key_escape), key_up(key_escape)}},
        {"Return", {key_enter}, {key_down(key_enter), typed('\r', key_enter), key_up(key_enter)}},
        {"digit", {key_7}, {key_down(key_7), typed('7', key_7), key_up(key_7)}},
        {"a function key types nothing", {key_f5}, {key_down(key_f5), key_up(key_f5)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<const char *> codes;
        for (const Key &k : c.chord)
            codes.push_back(k.code);
        chord(codes);
        expect_sequence(c.messages, messages_up_to_a_sentinel(true));
    }
}

// The keypad's digit and decimal keys follow Num Lock, as on a PC: on,
// they are the VK_NUMPAD keys and VK_DECIMAL and type their characters;
// off, the keys printed under them (keypad 5 is VK_CLEAR), not extended
// (the keypad's own scan codes, not those of the keys they stand for), and
// they type nothing. Num Lock itself is an extended key.
TEST_F(Layer, KeypadKeysFollowNumLock)
{
    show();
    layer_driver::num_lock(hwnd, false);
    messages_up_to_a_sentinel();
    const Key num_lock{"NumLock", VK_NUMLOCK, 0x45, true};
    struct Tap {
        const char *code;
        unsigned int scan_code;
        UINT on_vk, off_vk;
        WPARAM typed; // with Num Lock on
    } const taps[] = {
        {"Numpad7", 0x47, VK_NUMPAD7, VK_HOME, '7'},
        {"Numpad5", 0x4C, VK_NUMPAD5, VK_CLEAR, '5'},
        {"Numpad2", 0x50, VK_NUMPAD2, VK_DOWN, '2'},
        {"Numpad0", 0x52, VK_NUMPAD0, VK_INSERT, '0'},
        {"NumpadDecimal", 0x53, VK_DECIMAL, VK_DELETE, '.'},
    };
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "Num Lock on" : "Num Lock off");
        layer_driver::num_lock(hwnd, on);
        std::vector<Expected> expected{key_down(num_lock), key_up(num_lock)};
        for (const Tap &t : taps) {
            chord({t.code});
            const Key k{t.code, on ? t.on_vk : t.off_vk, t.scan_code};
            expected.push_back(key_down(k));
            if (on)
                expected.push_back(typed(t.typed, k));
            expected.push_back(key_up(k));
        }
        expect_sequence(expected, messages_up_to_a_sentinel(true));
    }
}

// A held key repeats its WM_KEYDOWN with the previous-state bit, and no
// WM_KEYUP comes between.
TEST_F(Layer, AHeldKeyRepeatsKeyDownWithThePreviousStateBit)
{
    show();
    layer_driver::hold_key(hwnd, key_r.code, false);
    layer_driver::hold_key(hwnd, key_r.code, true);
    const std::vector<Recorded> got = messages_up_to_a_sentinel();
    ASSERT_GE(got.size(), 3u) << "the key never repeated";
    std::vector<Expected> expected{key_down(key_r)};
    for (size_t i = 1; i + 1 < got.size(); ++i)
        expected.push_back(key_down(key_r, plain, repeat_press));
    expected.push_back(key_up(key_r));
    expect_sequence(expected, got);
}

// A key still held when the keyboard goes elsewhere is released out of the
// window's sight: the layer forgets it, so its next press is a first press
// again, not a repeat.
TEST_F(Layer, AKeyHeldWhenTheFocusGoesIsForgotten)
{
    show();
    layer_driver::key(hwnd, key_r.code, false);
    ASSERT_TRUE(layer_driver::lose_and_regain_focus(hwnd))
        << "the window never had the keyboard back";
    layer_driver::key(hwnd, key_r.code, false);
    layer_driver::key(hwnd, key_r.code, true);
    expect_sequence({key_down(key_r), key_down(key_r), key_up(key_r)}, messages_up_to_a_sentinel());
}

// Each button's messages with the client position and the buttons and
// modifiers held in wParam.
TEST_F(Layer, ButtonsArriveWithTheirFlags)
{
    show();
    const LPARAM at = MAKELPARAM(100, 50);
    struct Case {
        const char *what;
        std::function<void()> send;
        std::vector<Expected> messages;
    } cases[] = {
        {"left",
         [&] {
             layer_driver::button(hwnd, 1, true, 100, 50);
             layer_driver::button(hwnd, 1, false, 100, 50);
         },
         {{WM_LBUTTONDOWN, posted, MK_LBUTTON, at}, {WM_LBUTTONUP, posted, 0, at}}},
        {"middle",
         [&] {
             layer_driver::button(hwnd, 2, true, 100, 50);
             layer_driver::button(hwnd, 2, false, 100, 50);
         },
         {{WM_MBUTTONDOWN, posted, MK_MBUTTON, at}, {WM_MBUTTONUP, posted, 0, at}}},
        {"right",
         [&] {
             layer_driver::button(hwnd, 3, true, 100, 50);
             layer_driver::button(hwnd, 3, false, 100, 50);
         },
         {{WM_RBUTTONDOWN, posted, MK_RBUTTON, at}, {WM_RBUTTONUP, posted, 0, at}}},
        {"right and middle while left is held",
         [&] {
             layer_driver::button(hwnd, 1, true, 100, 50);
             layer_driver::button(hwnd, 3, true, 100, 50);
             layer_driver::button(hwnd, 2, true, 100, 50);
             layer_driver::button(hwnd, 2, false, 100, 50);
             layer_driver::button(hwnd, 3, false, 100, 50);
             layer_driver::button(hwnd, 1, false, 100, 50);
         },
         {{WM_LBUTTONDOWN, posted, MK_LBUTTON, at},
          {WM_RBUTTONDOWN, posted, MK_LBUTTON | MK_RBUTTON, at},
          {WM_MBUTTONDOWN, posted, MK_LBUTTON | MK_RBUTTON | MK_MBUTTON, at},
          {WM_MBUTTONUP, posted, MK_LBUTTON | MK_RBUTTON, at},
          {WM_RBUTTONUP, posted, MK_LBUTTON, at},
          {WM_LBUTTONUP, posted, 0, at}}},
        {"Shift+left",
         [&] {
             layer_driver::key(hwnd, key_shift.code, false);
             layer_driver::button(hwnd, 1, true, 100, 50);
             layer_driver::button(hwnd, 1, false, 100, 50);
             layer_driver::key(hwnd, key_shift.code, true);
         },
         {key_down(key_shift),
          {WM_LBUTTONDOWN, posted, MK_LBUTTON | MK_SHIFT, at},
          {WM_LBUTTONUP, posted, MK_SHIFT, at},
          key_up(key_shift)}},
        {"Control+right",
         [&] {
             layer_driver::key(hwnd, key_control.code, false);
             layer_driver::button(hwnd, 3, true, 100, 50);
             layer_driver::button(hwnd, 3, false, 100, 50);
             layer_driver::key(hwnd, key_control.code, true);
         },
         {key_down(key_control),
          {WM_RBUTTONDOWN, posted, MK_RBUTTON | MK_CONTROL, at},
          {WM_RBUTTONUP, posted, MK_CONTROL, at},
          key_up(key_control)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.send();
        expect_sequence(c.messages, messages_up_to_a_sentinel());
    }
}

// A wheel notch away from the user is +WHEEL_DELTA in wParam's high word.
// (Its lParam is a screen position, which each window system places.)
TEST_F(Layer, TheWheelTurnsInNotches)
{
    show();
    layer_driver::wheel_notch(hwnd, 100, 50);
    const std::vector<Recorded> got = messages_up_to_a_sentinel();
    expect_sequence({{WM_MOUSEWHEEL, posted}}, got);
    if (!got.empty()) {
        EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(MAKEWPARAM(0, WHEEL_DELTA)));
    }
}

// Two quick clicks at one place: a double click for a class that asks for
// it (CS_DBLCLKS), two clicks for any other.
TEST_F(Layer, DoubleClicksOnlyForClassesThatAskForThem)
{
    register_recorder_class(CS_DBLCLKS, nullptr, "DoubleClickRecorder");
    struct Case {
        const char *class_name;
        UINT second_press;
    } cases[] = {{"Recorder", WM_LBUTTONDOWN}, {"DoubleClickRecorder", WM_LBUTTONDBLCLK}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.class_name);
        show(c.class_name);
        for (int click = 0; click < 2; ++click) {
            layer_driver::button(hwnd, 1, true, 10, 10);
            layer_driver::button(hwnd, 1, false, 10, 10);
        }
        const LPARAM at = MAKELPARAM(10, 10);
        expect_sequence({{WM_LBUTTONDOWN, posted, MK_LBUTTON, at},
                         {WM_LBUTTONUP, posted, 0, at},
                         {c.second_press, posted, MK_LBUTTON, at},
                         {WM_LBUTTONUP, posted, 0, at}},
                        messages_up_to_a_sentinel());
        ASSERT_TRUE(DestroyWindow(hwnd));
        log.pump();
    }
}

// Double clicks at their limits: the second press at most 500 ms after the
// first (GetDoubleClickTime's default) and at most 2 pixels from it on each
// axis (half the SM_CXDOUBLECLK by SM_CYDOUBLECLK rectangle around it); a
// third press starts over. Each row in a window of its own, the clicks
// timed to the millisecond, around a point whose x and y differ.
TEST_F(Layer, DoubleClicksAtTheirLimits)
{
    register_recorder_class(CS_DBLCLKS, nullptr, "DoubleClickRecorder");
    constexpr int x = 100, y = 50;
    constexpr UINT single = WM_LBUTTONDOWN, dbl = WM_LBUTTONDBLCLK;
    struct Case {
        const char *what;
        std::vector<layer_driver::Click> clicks;
        std::vector<UINT> presses; // the message of each press
    } cases[] = {
        {"the second press at the time limit", {{x, y, 0}, {x, y, 500}}, {single, dbl}},
        {"a millisecond past it", {{x, y, 0}, {x, y, 501}}, {single, single}},
        {"moved right to the distance limit", {{x, y, 0}, {x + 2, y, 100}}, {single, dbl}},
        {"a pixel further right", {{x, y, 0}, {x + 3, y, 100}}, {single, single}},
        {"moved left to the limit", {{x, y, 0}, {x - 2, y, 100}}, {single, dbl}},
        {"a pixel further left", {{x, y, 0}, {x - 3, y, 100}}, {single, single}},
        {"moved down to the limit", {{x, y, 0}, {x, y + 2, 100}}, {single, dbl}},
        {"a pixel further down", {{x, y, 0}, {x, y + 3, 100}}, {single, single}},
        {"moved up to the limit", {{x, y, 0}, {x, y - 2, 100}}, {single, dbl}},
        {"a pixel further up", {{x, y, 0}, {x, y - 3, 100}}, {single, single}},
        {"a third press starts over, a fourth pairs with it",
         {{x, y, 0}, {x, y, 100}, {x, y, 100}, {x, y, 100}},
         {single, dbl, single, dbl}},
        {"a press too late pairs with the next",
         {{x, y, 0}, {x, y, 501}, {x, y, 500}},
         {single, single, dbl}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        show("DoubleClickRecorder");
        layer_driver::timed_clicks(hwnd, c.clicks);
        std::vector<Expected> expected;
        for (size_t i = 0; i < c.clicks.size(); ++i) {
            const LPARAM at = MAKELPARAM(c.clicks[i].x, c.clicks[i].y);
            expected.push_back({c.presses[i], posted, MK_LBUTTON, at});
            expected.push_back({WM_LBUTTONUP, posted, 0, at});
        }
        expect_sequence(expected, messages_up_to_a_sentinel());
        ASSERT_TRUE(DestroyWindow(hwnd));
        log.pump();
    }
}

// More input than the layer's queue holds before the program looks at any
// of it: it waits in the window system's queue until there is room.
TEST_F(Layer, ABurstLongerThanTheQueueLosesNoKey)
{
    show();
    constexpr int taps = 3000;
    layer_driver::tap_keys(hwnd, key_r.code, taps);
    layer_driver::settle();
    ASSERT_TRUE(log.pump_until_count(2 * taps, incidental)) << log.messages(incidental).size();
    const std::vector<Recorded> got = log.messages(incidental);
    ASSERT_EQ(got.size(), 2u * taps);
    for (int i = 0; i < 2 * taps; ++i)
        ASSERT_EQ(message_name(got[i].message), i % 2 == 0 ? "WM_KEYDOWN" : "WM_KEYUP")
            << "message " << i;
}

// Keys that come while the end of such a burst still waits for room come
// after all of it, and the burst's first key before it: a key, the burst
// of another, the program takes a few messages, and more keys come while
// the rest waits.
TEST_F(Layer, KeysThatComeWhileABurstWaitsComeAfterIt)
{
    show();
    constexpr int taps = 3000, later = 5;
    layer_driver::tap_keys(hwnd, key_q.code, 1);
    layer_driver::tap_keys(hwnd, key_r.code, taps);
    layer_driver::settle();
    ASSERT_GT(log.pump(false, 4), 0);
    layer_driver::tap_keys(hwnd, key_q.code, later);
    layer_driver::settle();
    constexpr int keys = 1 + taps + later;
    ASSERT_TRUE(log.pump_until_count(2 * keys, incidental)) << log.messages(incidental).size();
    const std::vector<Recorded> got = log.messages(incidental);
    ASSERT_EQ(got.size(), 2u * keys);
    for (int i = 0; i < 2 * keys; ++i) {
        ASSERT_EQ(message_name(got[i].message), i % 2 == 0 ? "WM_KEYDOWN" : "WM_KEYUP")
            << "message " << i;
        const bool burst = i >= 2 && i < 2 * (1 + taps);
        ASSERT_EQ(got[i].wParam, static_cast<WPARAM>(burst ? 'R' : 'Q')) << "message " << i;
    }
}

// Keys that a window had not taken when it was destroyed go to no other
// window, not even to the one made next, which may take its place in the
// layer's tables.
TEST_F(Layer, KeysADestroyedWindowLeftGoToNoOther)
{
    show();
    layer_driver::tap_keys(hwnd, key_r.code, 3);
    layer_driver::settle();
    ASSERT_TRUE(DestroyWindow(hwnd));
    ASSERT_NE(create(), nullptr);
    ASSERT_TRUE(layer_driver::wait_until_shown(hwnd, caption)) << "the window never showed";
    for (const Recorded &r : messages_up_to_a_sentinel())
        EXPECT_TRUE(r.message != WM_KEYDOWN && r.message != WM_KEYUP)
            << message_name(r.message) << " " << r.wParam;
}

// A message the procedure posts while it handles input comes out before
// the input already queued behind it.
TEST_F(Layer, AMessagePostedMeanwhileComesBeforeTheInputBehindIt)
{
    show();
    log.set_handler([](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT *) {
        if (m == WM_LBUTTONDOWN)
            PostMessageA(hwnd, WM_USER, 1, 0);
        return false;
    });
    layer_driver::button(hwnd, 1, true, 100, 50);
    layer_driver::button(hwnd, 1, false, 100, 50);
    layer_driver::settle();
    ASSERT_TRUE(log.pump_until_count(3, incidental));
    const LPARAM at = MAKELPARAM(100, 50);
    expect_sequence({{WM_LBUTTONDOWN, posted, MK_LBUTTON, at},
                     {WM_USER, posted, 1, 0},
                     {WM_LBUTTONUP, posted, 0, at}},
                    log.messages(incidental));
}

// Alt+F4 closes the window through the default procedure's system command,
// between the keys' own messages.
TEST_F(Layer, AltF4ClosesThroughTheSystemCommand)
{
    show();
    keep_the_window_on_close();
    chord({key_alt.code, key_f4.code});
    expect_sequence({key_down(key_alt, with_alt),
                     key_down(key_f4, with_alt),
                     {WM_SYSCOMMAND, posted, SC_CLOSE, 0},
                     {WM_CLOSE, sent},
                     key_up(key_f4, with_alt),
                     key_up(key_alt, with_alt)},
                    messages_up_to_a_sentinel());
    EXPECT_TRUE(IsWindow(hwnd));
}

// Input sent to a window that is destroyed before the program reads it
// reaches no window: not the destroyed one, nor the next.
TEST_F(Layer, InputForAWindowDestroyedMeanwhileIsDropped)
{
    show();
    const HWND old = hwnd;
    layer_driver::button(hwnd, 1, true, 50, 50);
    layer_driver::button(hwnd, 1, false, 50, 50);
    chord({key_r.code});
    layer_driver::settle();
    ASSERT_TRUE(DestroyWindow(hwnd));
    log.clear();
    show();
    EXPECT_NE(hwnd, old);
    layer_driver::button(hwnd, 1, true, 60, 60);
    layer_driver::button(hwnd, 1, false, 60, 60);
    const LPARAM at = MAKELPARAM(60, 60);
    expect_sequence({{WM_LBUTTONDOWN, posted, MK_LBUTTON, at}, {WM_LBUTTONUP, posted, 0, at}},
                    messages_up_to_a_sentinel());
}

// The close box asks through the system command; WM_CLOSE's default
// destroys the window, a procedure that keeps it (as the game does) keeps it.
TEST_F(Layer, TheCloseBoxClosesThroughTheSystemCommand)
{
    show();
    keep_the_window_on_close();
    layer_driver::close_box(hwnd);
    expect_sequence({{WM_SYSCOMMAND, posted, SC_CLOSE, 0}, {WM_CLOSE, sent}},
                    messages_up_to_a_sentinel());
    EXPECT_TRUE(IsWindow(hwnd));

    log.set_handler(nullptr);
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
