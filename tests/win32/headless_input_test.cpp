// The headless backend's own buttons: every press, release and motion it
// reports carries the flags of the buttons held after it. The layer's API
// tables click one button at a time, with no other held, so they do not
// tell the middle button's flag from the right one's.
#include "headless.h"
#include "message_log.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace
{

TEST(HeadlessButtons, EachMessageCarriesTheButtonsHeldAfterIt)
{
    register_recorder_class();
    MessageLog &log = MessageLog::instance();
    log.clear();
    HWND hwnd = CreateWindowExA(0, "Recorder", "Buttons", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    log.pump();
    log.clear();

    // The right button held while the middle one clicks, then the left one
    // while the middle one is held.
    headless::press_button(hwnd, 3, true, 10, 20);
    headless::press_button(hwnd, 2, true, 10, 20);
    headless::move_pointer(hwnd, 11, 21);
    headless::press_button(hwnd, 2, false, 11, 21);
    headless::press_button(hwnd, 3, false, 11, 21);
    headless::press_button(hwnd, 2, true, 30, 40);
    headless::press_button(hwnd, 1, true, 30, 40);
    headless::press_button(hwnd, 1, false, 30, 40);
    headless::press_button(hwnd, 2, false, 30, 40);
    log.pump();
    expect_sequence({{WM_RBUTTONDOWN, posted, MK_RBUTTON, MAKELPARAM(10, 20)},
                     {WM_MBUTTONDOWN, posted, MK_MBUTTON | MK_RBUTTON, MAKELPARAM(10, 20)},
                     {WM_MOUSEMOVE, posted, MK_MBUTTON | MK_RBUTTON, MAKELPARAM(11, 21)},
                     {WM_MBUTTONUP, posted, MK_RBUTTON, MAKELPARAM(11, 21)},
                     {WM_RBUTTONUP, posted, 0, MAKELPARAM(11, 21)},
                     {WM_MBUTTONDOWN, posted, MK_MBUTTON, MAKELPARAM(30, 40)},
                     {WM_LBUTTONDOWN, posted, MK_LBUTTON | MK_MBUTTON, MAKELPARAM(30, 40)},
                     {WM_LBUTTONUP, posted, MK_MBUTTON, MAKELPARAM(30, 40)},
                     {WM_MBUTTONUP, posted, 0, MAKELPARAM(30, 40)}},
                    log.messages({WM_PAINT, WM_ERASEBKGND}));
    DestroyWindow(hwnd);
    log.pump();
}

} // namespace
