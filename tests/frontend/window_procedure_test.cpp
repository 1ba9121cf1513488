// The window procedure: which messages end the game, reset the board, select
// a square, or go to the default procedure.
#include "game.h"
#include "main.h"
#include "stdout_capture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

const int kStdoutFullyBuffered = make_stdout_fully_buffered();

// The game's own window on a display; the tests send it messages straight
// to its procedure.
class WindowProcedure : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(OpenGameWindow(NULL, &window_, &dc_, &context_)); }

    static void TearDownTestSuite() { CloseGameWindow(window_, dc_, context_); }

    void SetUp() override
    {
        drain();
        stdout_of([] { cgame->play('A'); }); // a board that shows a reset
        choice[0] = 'Z';
    }

    void TearDown() override
    {
        stdout_of([] { cgame->reset(); });
    }

    // Takes every waiting message, dispatching all but the quit message, and
    // answers whether a quit message came out and with which code.
    static bool drain(WPARAM *quit_code = nullptr)
    {
        bool quit = false;
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                if (quit_code)
                    *quit_code = msg.wParam;
            } else {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        return quit;
    }

    static bool board_is_fresh()
    {
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                if (!cgame->get_wrap_value(row, col))
                    return false;
        return true;
    }

    static HWND window_;
    static HDC dc_;
    static HGLRC context_;
};

HWND WindowProcedure::window_;
HDC WindowProcedure::dc_;
HGLRC WindowProcedure::context_;

TEST_F(WindowProcedure, QuitRequestsEndTheGameAndLeaveTheWindow)
{
    struct Case {
        const char *name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    const LPARAM alt_down = 1 << 29; // the key's context code
    const std::vector<Case> cases = {
        {"close request", WM_CLOSE, 0, 0},
        {"Q", WM_KEYDOWN, 'Q', 0},
        {"Escape", WM_KEYDOWN, VK_ESCAPE, 0},
        {"Alt+F4", WM_SYSKEYDOWN, VK_F4, alt_down},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LRESULT result = -1;
        EXPECT_EQ(stdout_of([&] { result = SendMessageA(window_, c.message, c.wParam, c.lParam); }),
                  "");
        EXPECT_EQ(result, 0);
        WPARAM code = 99;
        EXPECT_TRUE(drain(&code));
        EXPECT_EQ(code, 0u);
        RECT client;
        EXPECT_TRUE(GetClientRect(window_, &client)) << "the window must still exist";
        EXPECT_FALSE(board_is_fresh());
        EXPECT_EQ(choice[0], 'Z');
    }
}

TEST_F(WindowProcedure, RResetsTheBoardAtOnceAndKeepsTheSelection)
{
    choice[0] = 'F';
    std::string out = stdout_of([&] { EXPECT_EQ(SendMessageA(window_, WM_KEYDOWN, 'R', 0), 0); });
    EXPECT_EQ(out, "\n");
    EXPECT_TRUE(board_is_fresh());
    EXPECT_EQ(choice[0], 'F');
    EXPECT_FALSE(drain());
}

TEST_F(WindowProcedure, EveryOtherKeyDoesNothing)
{
    for (WPARAM key = 0; key < 256; ++key) {
        if (key == 'Q' || key == 'R' || key == VK_ESCAPE)
            continue;
        SCOPED_TRACE("virtual key " + std::to_string(key));
        std::string out =
            stdout_of([&] { EXPECT_EQ(SendMessageA(window_, WM_KEYDOWN, key, 0), 0); });
        EXPECT_EQ(out, "");
        EXPECT_FALSE(drain());
        EXPECT_FALSE(board_is_fresh());
        EXPECT_EQ(choice[0], 'Z');
    }
    // With Alt held, letters go to the default procedure and do nothing.
    for (WPARAM key : {WPARAM('Q'), WPARAM('R')}) {
        EXPECT_EQ(stdout_of([&] { SendMessageA(window_, WM_SYSKEYDOWN, key, 1u << 29); }), "");
        EXPECT_FALSE(drain());
        EXPECT_FALSE(board_is_fresh());
    }
}

TEST_F(WindowProcedure, LeftButtonStoresTheSquareUnderThePointer)
{
    struct Case {
        LPARAM lParam;
        WPARAM buttons;
        char selects;
    };
    const std::vector<Case> cases = {
        {MAKELPARAM(130, 110), MK_LBUTTON, 'F'},
        {MAKELPARAM(130, 110), MK_LBUTTON | MK_SHIFT, 'F'},
        {MAKELPARAM(130, 110), MK_LBUTTON | MK_CONTROL, 'F'},
        {MAKELPARAM(490, 450), MK_LBUTTON, 'X'},
        {MAKELPARAM(10, 0xFFFF), MK_LBUTTON, 'X'},
        {MAKELPARAM(0xFFFF, 10), MK_LBUTTON, 'X'},
    };
    for (const Case &c : cases) {
        choice[0] = 'Z';
        std::string out = stdout_of(
            [&] { EXPECT_EQ(SendMessageA(window_, WM_LBUTTONDOWN, c.buttons, c.lParam), 0); });
        EXPECT_EQ(out, "") << "the move waits for the next frame";
        EXPECT_EQ(choice[0], c.selects) << "lParam " << std::hex << c.lParam;
        EXPECT_FALSE(board_is_fresh());
    }
    // Other buttons select nothing.
    choice[0] = 'Z';
    for (UINT message : {WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE}) {
        SendMessageA(window_, message, 0, MAKELPARAM(130, 110));
        EXPECT_EQ(choice[0], 'Z') << "message " << message;
    }
}

TEST_F(WindowProcedure, CreationAndDestructionPostNothing)
{
    EXPECT_EQ(WndProc(window_, WM_CREATE, 0, 0), 0);
    EXPECT_EQ(WndProc(window_, WM_DESTROY, 0, 0), 0);
    EXPECT_FALSE(drain());
}

} // namespace
