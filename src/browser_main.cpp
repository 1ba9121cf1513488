// The game's entry in the browser, in place of the run-time start-up that
// calls WinMain: the page's one thread is the browser's, and WinMain's loop
// would hold it for ever. This opens the window as WinMain does, then runs
// one pass of the main loop (MainLoopPass) each time the browser calls
// back, paced by the swap interval, until a pass takes WM_QUIT; it then
// closes the window as WinMain does and ends the program with WM_QUIT's
// code (the page learns it through Module.onExit).
//
// At rest the loop stops. The game's frame depends only on the messages it
// has handled and on the move the frame plays (a click's, stored by the
// window procedure). A pass that found no message and drew the same frame
// as the pass before played no move, so it left the game as it found it:
// the next pass would find the same and draw the same frame again. No pass
// is asked for then until the layer reports an event (input, or a page
// change that may need the frame drawn again), and the first pass after it
// handles what came. Every frame that differs is still drawn, in order.
//
// After each pass the page may learn the board (Module.onBoardState).
#include "game.h"
#include "main.h"

#include <browser_loop.h>
#include <windows.h>

#include <emscripten.h>

// Module.onBoardState(mask), when the page has set it.
// clang-format off
EM_JS(void, TellPageBoard, (int mask), {
    if (Module['onBoardState'])
        Module['onBoardState'](mask);
});
// clang-format on

namespace
{

// Its address is the module handle, as a Win32 program gets its image's.
const char module_image = 0;

HWND window;
HDC device_context;
HGLRC rendering_context;

// The board last told to the page, as onBoardState's mask; -1 before the
// first pass.
int reported_board = -1;

void Pass();

// Tells the page the board when it differs from what it was last told: bit
// n set for a wrapped square n (its letter 'A' + n, at row n / 4 and
// column n % 4).
void ReportBoard()
{
    int mask = 0;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if (cgame->get_wrap_value(row, col))
                mask |= 1 << (row * 4 + col);
    if (mask == reported_board)
        return;
    reported_board = mask;
    TellPageBoard(mask);
}

void Wake() { win32_browser_request_pass(device_context, Pass); }

bool MessageWaiting()
{
    MSG msg;
    return PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE) != 0;
}

void Pass()
{
    const bool message = MessageWaiting();
    WPARAM exit_code = 0;
    if (!MainLoopPass(device_context, &exit_code)) {
        CloseGameWindow(window, device_context, rendering_context);
        emscripten_force_exit(static_cast<int>(exit_code));
        return;
    }
    ReportBoard();
    if (!message && !win32_browser_frame_changed() && !MessageWaiting())
        win32_browser_wake_on_event(Wake);
    else
        win32_browser_request_pass(device_context, Pass);
}

} // namespace

int main()
{
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(const_cast<char *>(&module_image));
    if (!OpenGameWindow(instance, &window, &device_context, &rendering_context))
        return 1;
    // The first frame at once, before the browser's next animation frame.
    Pass();
    // Back to the browser, with the run time kept for the passes to come.
    emscripten_exit_with_live_runtime();
}
