// Real X input through XTest, as the window procedure receives it: keys as
// virtual-key messages with their lParam bits and characters, the mouse
// buttons, wheel and motion, double clicks, and the close request and
// Alt+F4 reaching WM_CLOSE.
#include "window_fixture.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace
{

using test_support::click;
using test_support::tap_key;

// The lParam Win32 gives a key message: repeat count 1, the scan code,
// and the extended, context, previous-state and transition bits.
struct KeyBits {
    bool extended = false;
    bool alt = false;
};
LPARAM key_down_bits(Display *d, KeySym keysym, KeyBits bits = {})
{
    DWORD value = 1 | ((XKeysymToKeycode(d, keysym) - 8u) & 0xFF) << 16;
    value |= bits.extended ? 1u << 24 : 0;
    value |= bits.alt ? 1u << 29 : 0;
    return static_cast<LPARAM>(value);
}
LPARAM key_up_bits(Display *d, KeySym keysym, KeyBits bits = {})
{
    return static_cast<LPARAM>(static_cast<DWORD>(key_down_bits(d, keysym, bits)) | 3u << 30);
}

class Input : public LayerWindow
{
  protected:
    void SetUp() override
    {
        LayerWindow::SetUp();
        show();
    }
    // Pumps until the table's count of messages (pointer motion and paint
    // left out) has arrived, then compares.
    void expect_input(const std::vector<Expected> &expected, bool translate = false)
    {
        log.pump_until_count(expected.size(), ignored, translate);
        expect_sequence(expected, log.messages(ignored));
        log.clear();
    }
    const std::vector<UINT> ignored = {WM_MOUSEMOVE, WM_PAINT, WM_ERASEBKGND};
};

TEST_F(Input, KeysArriveAsVirtualKeysWithTheirLParamBits)
{
    Display *d = x;
    struct Case {
        const char *what;
        KeySym key;
        std::vector<KeySym> held;
        std::vector<Expected> messages;
    } cases[] = {
        {"q",
         XK_q,
         {},
         {{WM_KEYDOWN, posted, 'Q', key_down_bits(d, XK_q)},
          {WM_KEYUP, posted, 'Q', key_up_bits(d, XK_q)}}},
        {"Shift+q is still Q",
         XK_q,
         {XK_Shift_L},
         {{WM_KEYDOWN, posted, VK_SHIFT, key_down_bits(d, XK_Shift_L)},
          {WM_KEYDOWN, posted, 'Q', key_down_bits(d, XK_q)},
          {WM_KEYUP, posted, 'Q', key_up_bits(d, XK_q)},
          {WM_KEYUP, posted, VK_SHIFT, key_up_bits(d, XK_Shift_L)}}},
        {"Control",
         XK_r,
         {XK_Control_L},
         {{WM_KEYDOWN, posted, VK_CONTROL, key_down_bits(d, XK_Control_L)},
          {WM_KEYDOWN, posted, 'R', key_down_bits(d, XK_r)},
          {WM_KEYUP, posted, 'R', key_up_bits(d, XK_r)},
          {WM_KEYUP, posted, VK_CONTROL, key_up_bits(d, XK_Control_L)}}},
        {"Alt+q is a system key",
         XK_q,
         {XK_Alt_L},
         {{WM_SYSKEYDOWN, posted, VK_MENU, key_down_bits(d, XK_Alt_L, {false, true})},
          {WM_SYSKEYDOWN, posted, 'Q', key_down_bits(d, XK_q, {false, true})},
          {WM_SYSKEYUP, posted, 'Q', key_up_bits(d, XK_q, {false, true})},
          {WM_SYSKEYUP, posted, VK_MENU, key_up_bits(d, XK_Alt_L, {false, true})}}},
        {"Control+Alt (AltGr) is no system key",
         XK_q,
         {XK_Control_L, XK_Alt_L},
         {{WM_KEYDOWN, posted, VK_CONTROL, key_down_bits(d, XK_Control_L)},
          {WM_KEYDOWN, posted, VK_MENU, key_down_bits(d, XK_Alt_L)},
          {WM_KEYDOWN, posted, 'Q', key_down_bits(d, XK_q)},
          {WM_KEYUP, posted, 'Q', key_up_bits(d, XK_q)},
          {WM_KEYUP, posted, VK_MENU, key_up_bits(d, XK_Alt_L)},
          {WM_KEYUP, posted, VK_CONTROL, key_up_bits(d, XK_Control_L)}}},
        {"Escape",
         XK_Escape,
         {},
         {{WM_KEYDOWN, posted, VK_ESCAPE, key_down_bits(d, XK_Escape)},
          {WM_KEYUP, posted, VK_ESCAPE, key_up_bits(d, XK_Escape)}}},
        {"digit",
         XK_7,
         {},
         {{WM_KEYDOWN, posted, '7', key_down_bits(d, XK_7)},
          {WM_KEYUP, posted, '7', key_up_bits(d, XK_7)}}},
        {"function key",
         XK_F5,
         {},
         {{WM_KEYDOWN, posted, VK_F5, key_down_bits(d, XK_F5)},
          {WM_KEYUP, posted, VK_F5, key_up_bits(d, XK_F5)}}},
        {"arrow, an extended key",
         XK_Left,
         {},
         {{WM_KEYDOWN, posted, VK_LEFT, key_down_bits(d, XK_Left, {true, false})},
          {WM_KEYUP, posted, VK_LEFT, key_up_bits(d, XK_Left, {true, false})}}},
        {"space",
         XK_space,
         {},
         {{WM_KEYDOWN, posted, VK_SPACE, key_down_bits(d, XK_space)},
          {WM_KEYUP, posted, VK_SPACE, key_up_bits(d, XK_space)}}},
        {"return",
         XK_Return,
         {},
         {{WM_KEYDOWN, posted, VK_RETURN, key_down_bits(d, XK_Return)},
          {WM_KEYUP, posted, VK_RETURN, key_up_bits(d, XK_Return)}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tap_key(x, c.key, c.held);
        expect_input(c.messages);
    }
}

TEST_F(Input, TranslateMessagePostsTheCharacterAKeyTypes)
{
    struct Case {
        const char *what;
        KeySym key;
        std::vector<KeySym> held;
        UINT down;
        WPARAM vk;
        UINT char_message;
        WPARAM character;
    } cases[] = {
        {"q", XK_q, {}, WM_KEYDOWN, 'Q', WM_CHAR, 'q'},
        {"Shift+q", XK_q, {XK_Shift_L}, WM_KEYDOWN, 'Q', WM_CHAR, 'Q'},
        {"Escape", XK_Escape, {}, WM_KEYDOWN, VK_ESCAPE, WM_CHAR, 0x1B},
        {"Return", XK_Return, {}, WM_KEYDOWN, VK_RETURN, WM_CHAR, '\r'},
        {"Alt+r", XK_r, {XK_Alt_L}, WM_SYSKEYDOWN, 'R', WM_SYSCHAR, 'r'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tap_key(x, c.key, c.held);
        const size_t held = c.held.size();
        log.pump_until_count(3 + 2 * held, ignored, true);
        std::vector<Recorded> got = log.messages(ignored);
        ASSERT_GE(got.size(), held + 2);
        EXPECT_EQ(got[held].message, c.down);
        EXPECT_EQ(got[held].wParam, c.vk);
        EXPECT_EQ(message_name(got[held + 1].message), message_name(c.char_message));
        EXPECT_EQ(got[held + 1].wParam, c.character);
        EXPECT_EQ(got[held + 1].lParam, got[held].lParam) << "the key's lParam";
        log.pump(true);
        log.clear();
    }

    // Caps Lock makes the letter upper case; the virtual key stays 'Q'.
    tap_key(x, XK_Caps_Lock);
    tap_key(x, XK_q);
    tap_key(x, XK_Caps_Lock);
    log.pump_until_count(7, ignored, true);
    std::vector<Recorded> got = log.messages(ignored);
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[2].wParam, static_cast<WPARAM>('Q'));
    EXPECT_EQ(message_name(got[3].message), "WM_CHAR");
    EXPECT_EQ(got[3].wParam, static_cast<WPARAM>('Q'));
}

TEST_F(Input, AHeldKeyRepeatsKeyDownWithThePreviousStateBitAndNoKeyUpBetween)
{
    // The server's own auto-repeat, started soon so the test need not wait,
    // and put back afterwards so no other test's key taps repeat.
    struct FastRepeat {
        Display *d;
        explicit FastRepeat(Display *display) : d(display)
        {
            XkbSetAutoRepeatRate(d, XkbUseCoreKbd, 50, 20);
            XAutoRepeatOn(d);
            XSync(d, False);
        }
        ~FastRepeat()
        {
            XkbSetAutoRepeatRate(d, XkbUseCoreKbd, 660, 40);
            XSync(d, False);
        }
    } fast_repeat(x);
    test_support::key_down(x, XK_r);
    bool repeated = log.pump_until_count(4, ignored);
    test_support::key_up(x, XK_r);
    ASSERT_TRUE(repeated) << "the key never repeated";
    ASSERT_TRUE(test_support::wait_until([&] {
        log.pump();
        return log.messages(ignored).back().message == WM_KEYUP;
    }));

    const std::vector<Recorded> got = log.messages(ignored);
    const LPARAM first = key_down_bits(x, XK_r);
    const LPARAM repeat = static_cast<LPARAM>(static_cast<DWORD>(first) | 1u << 30);
    std::vector<Expected> expected{{WM_KEYDOWN, posted, 'R', first}};
    for (size_t i = 1; i + 1 < got.size(); ++i)
        expected.push_back({WM_KEYDOWN, posted, 'R', repeat});
    expected.push_back({WM_KEYUP, posted, 'R', key_up_bits(x, XK_r)});
    expect_sequence(expected, got);
}

// A key still held when the focus goes is released elsewhere, out of the
// window's sight: Win32 forgets it, so its next press is a first press
// again, not a repeat.
TEST_F(Input, AKeyHeldWhenTheFocusGoesIsForgotten)
{
    test_support::key_down(x, XK_r);
    expect_input({{WM_KEYDOWN, posted, 'R', key_down_bits(x, XK_r)}});
    XSetInputFocus(x, None, RevertToNone, CurrentTime);
    XSync(x, False);
    test_support::key_up(x, XK_r);
    log.pump();
    XSetInputFocus(x, x_window, RevertToPointerRoot, CurrentTime);
    ASSERT_TRUE(test_support::wait_for_focus(x, x_window));
    log.pump();
    log.clear();

    tap_key(x, XK_r);
    expect_input({{WM_KEYDOWN, posted, 'R', key_down_bits(x, XK_r)},
                  {WM_KEYUP, posted, 'R', key_up_bits(x, XK_r)}});
}

TEST_F(Input, ButtonsArriveWithClientPositionAndFlags)
{
    struct Case {
        const char *what;
        unsigned int button;
        std::vector<KeySym> held;
        std::vector<Expected> messages;
    } cases[] = {
        {"left",
         1,
         {},
         {{WM_LBUTTONDOWN, posted, MK_LBUTTON, MAKELPARAM(100, 50)},
          {WM_LBUTTONUP, posted, 0, MAKELPARAM(100, 50)}}},
        {"right",
         3,
         {},
         {{WM_RBUTTONDOWN, posted, MK_RBUTTON, MAKELPARAM(100, 50)},
          {WM_RBUTTONUP, posted, 0, MAKELPARAM(100, 50)}}},
        {"middle",
         2,
         {},
         {{WM_MBUTTONDOWN, posted, MK_MBUTTON, MAKELPARAM(100, 50)},
          {WM_MBUTTONUP, posted, 0, MAKELPARAM(100, 50)}}},
        {"Shift+left",
         1,
         {XK_Shift_L},
         {{WM_KEYDOWN, posted},
          {WM_LBUTTONDOWN, posted, MK_LBUTTON | MK_SHIFT, MAKELPARAM(100, 50)},
          {WM_LBUTTONUP, posted, MK_SHIFT, MAKELPARAM(100, 50)},
          {WM_KEYUP, posted}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (KeySym k : c.held)
            test_support::key_down(x, k);
        click(x, x_window, 100, 50, c.button);
        for (KeySym k : c.held)
            test_support::key_up(x, k);
        expect_input(c.messages);
    }

    // The wheel: a notch up is +120 in wParam's high word.
    click(x, x_window, 100, 50, 4);
    log.pump_until_count(1, ignored);
    std::vector<Recorded> wheel = log.messages(ignored);
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(message_name(wheel[0].message), "WM_MOUSEWHEEL");
    EXPECT_EQ(static_cast<short>(HIWORD(wheel[0].wParam)), WHEEL_DELTA);
    log.clear();

    // Motion: the pointer's latest position.
    test_support::move_pointer(x, x_window, 30, 40);
    ASSERT_TRUE(test_support::wait_until([&] {
        log.pump();
        std::vector<Recorded> moves = log.messages();
        return !moves.empty() && moves.back().message == WM_MOUSEMOVE &&
               moves.back().lParam == MAKELPARAM(30, 40);
    }));
}

// While a button is held in the window X grabs the pointer for it and
// reports presses, releases and motion anywhere on the screen; Win32 sends
// them to the window under the pointer, and the layer never captures it.
TEST_F(Input, OnlyWhatHappensInsideTheClientAreaArrivesNotWhatXsImplicitGrabReports)
{
    using test_support::move_pointer;
    using test_support::press_button;
    using test_support::release_button;
    // Right button held inside; a left click beside the window, level with
    // it; back inside to let go of the right button.
    move_pointer(x, x_window, 100, 50);
    press_button(x, 3);
    move_pointer(x, x_window, 600, 50);
    move_pointer(x, x_window, 650, 60);
    click(x, x_window, 600, 50, 1);
    move_pointer(x, x_window, 100, 50);
    release_button(x, 3);
    // A left press inside released outside: no release arrives.
    press_button(x, 1);
    move_pointer(x, x_window, 600, 50);
    release_button(x, 1);
    // And a click inside still plays.
    click(x, x_window, 10, 10, 1);
    const std::vector<Expected> expected = {
        {WM_RBUTTONDOWN, posted, MK_RBUTTON, MAKELPARAM(100, 50)},
        {WM_RBUTTONUP, posted, 0, MAKELPARAM(100, 50)},
        {WM_LBUTTONDOWN, posted, MK_LBUTTON, MAKELPARAM(100, 50)},
        {WM_LBUTTONDOWN, posted, MK_LBUTTON, MAKELPARAM(10, 10)},
        {WM_LBUTTONUP, posted, 0, MAKELPARAM(10, 10)}};
    log.pump_until_count(expected.size(), ignored);
    for (const Recorded &r : log.messages()) {
        const int px = static_cast<short>(LOWORD(r.lParam));
        const int py = static_cast<short>(HIWORD(r.lParam));
        if (r.message == WM_MOUSEMOVE) {
            EXPECT_TRUE(px >= 0 && px < 500 && py >= 0 && py < 500)
                << "motion outside the client area, at " << px << ", " << py;
        }
    }
    expect_input(expected);
}

// More input than the layer's queue holds, before the program looks at any
// of it: the X events wait in Xlib's queue until there is room.
TEST_F(Input, ABurstLongerThanTheQueueLosesNoKey)
{
    constexpr int taps = 3000;
    for (int i = 0; i < taps; ++i)
        tap_key(x, XK_r);
    log.pump_until_count(2 * taps, ignored);
    const std::vector<Recorded> got = log.messages(ignored);
    ASSERT_EQ(got.size(), 2u * taps);
    for (int i = 0; i < 2 * taps; ++i)
        ASSERT_EQ(message_name(got[i].message), i % 2 == 0 ? "WM_KEYDOWN" : "WM_KEYUP")
            << "message " << i;
}

TEST_F(Input, DoubleClicksOnlyForClassesThatAskForThem)
{
    click(x, x_window, 10, 10);
    click(x, x_window, 10, 10);
    expect_input({{WM_LBUTTONDOWN, posted},
                  {WM_LBUTTONUP, posted},
                  {WM_LBUTTONDOWN, posted},
                  {WM_LBUTTONUP, posted}});

    DestroyWindow(hwnd);
    register_recorder_class(CS_DBLCLKS, nullptr, "DoubleClickRecorder");
    show(game_style, "DoubleClickRecorder");
    click(x, x_window, 10, 10);
    click(x, x_window, 10, 10);
    expect_input({{WM_LBUTTONDOWN, posted},
                  {WM_LBUTTONUP, posted},
                  {WM_LBUTTONDBLCLK, posted},
                  {WM_LBUTTONUP, posted}});
}

TEST_F(Input, TheCloseRequestReachesWmCloseThroughTheSystemCommand)
{
    // A procedure that keeps its window on WM_CLOSE, as the game does...
    log.set_handler([](HWND, UINT m, WPARAM, LPARAM, LRESULT *result) {
        *result = 0;
        return m == WM_CLOSE;
    });
    test_support::send_close_request(x, x_window);
    expect_input({{WM_SYSCOMMAND, posted, SC_CLOSE, 0}, {WM_CLOSE, sent}});
    EXPECT_TRUE(IsWindow(hwnd));

    // ...and the default, which destroys it.
    log.set_handler(nullptr);
    test_support::send_close_request(x, x_window);
    expect_input({{WM_SYSCOMMAND, posted, SC_CLOSE, 0},
                  {WM_CLOSE, sent},
                  {WM_DESTROY, sent},
                  {WM_NCDESTROY, sent}});
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(Input, AltF4ClosesThroughTheDefaultProcedure)
{
    log.set_handler([](HWND, UINT m, WPARAM, LPARAM, LRESULT *result) {
        *result = 0;
        return m == WM_CLOSE;
    });
    tap_key(x, XK_F4, {XK_Alt_L});
    expect_input({{WM_SYSKEYDOWN, posted, VK_MENU, key_down_bits(x, XK_Alt_L, {false, true})},
                  {WM_SYSKEYDOWN, posted, VK_F4, key_down_bits(x, XK_F4, {false, true})},
                  {WM_SYSCOMMAND, posted, SC_CLOSE, 0},
                  {WM_CLOSE, sent},
                  {WM_SYSKEYUP, posted},
                  {WM_SYSKEYUP, posted}});
}

} // namespace
