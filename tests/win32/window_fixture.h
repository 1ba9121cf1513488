// A test window of the class "Recorder" on the test's Xvfb display, with the
// test's own X connection beside it for input and inspection.
#pragma once

// gtest before Xlib, whose None macro would clash with it.
#include <gtest/gtest.h>

#include "message_log.h"
#include "x_test_support.h"

#include <windows.h>

// The game's window style: popup, visible, caption, system menu.
constexpr DWORD game_style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;

class LayerWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.ok()) << x.error();
        register_recorder_class();
        log.set_handler(nullptr);
        log.clear();
    }

    void TearDown() override
    {
        log.set_handler(nullptr);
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

    // Creates a window, waits until it is on screen with the keyboard focus
    // and its first paint is done, and clears the log.
    void show(DWORD style = game_style, const char *class_name = "Recorder")
    {
        ASSERT_NE(create(style, class_name), nullptr);
        x_window = test_support::wait_for_window(x, caption);
        ASSERT_NE(x_window, 0u) << "the window never appeared";
        // The layer takes the focus when it sees its window mapped, so pump.
        bool painted = false;
        ASSERT_TRUE(test_support::wait_until([&] {
            log.pump();
            for (const Recorded &r : log.messages())
                painted = painted || r.message == WM_ERASEBKGND;
            Window focus;
            int revert;
            XGetInputFocus(x, &focus, &revert);
            return painted && focus == x_window;
        })) << (painted ? "the window has no keyboard focus" : "the window was never painted");
        log.clear();
    }

    test_support::TestDisplay x;
    MessageLog &log = MessageLog::instance();
    const char *caption = "Layer test window";
    HWND hwnd = nullptr;
    Window x_window = 0;
};
