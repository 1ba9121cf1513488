// Real X input through XTest where what the window procedure receives
// depends on X itself: the Caps Lock state in the characters typed,
// pointer motion, and the pointer grab X takes while a button is held.
// What every window system gives alike is in the layer's tables
// (layer_api_test.cpp).
#include "window_fixture.h"

#include <X11/keysym.h>

namespace
{

using test_support::tap_key;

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

// Caps Lock makes the letter upper case; the virtual key stays 'Q'.
TEST_F(Input, CapsLockTypesTheUpperCaseLetter)
{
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

// Motion: the pointer's latest position.
TEST_F(Input, MotionArrivesAtThePointersLatestPosition)
{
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
    using test_support::click;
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

} // namespace
