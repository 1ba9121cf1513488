// The game's loop with nothing drawn: the game's window and context opened
// as WinMain opens them, then pass after pass every waiting message is
// dispatched and the buffers swapped, with no Render. Its frame is always
// the one on screen, so it sends WebGL nothing: what is left is what the
// layer itself costs a frame in the browser (the message pump, the swap and
// Asyncify's sleep until the next animation frame), which ./bench.sh web
// sets beside the game's frame and the bare page's. It has its own main,
// as the game's WinMain is linked in with the front end.
#include "game_loop.h"

#include <windows.h>

int main()
{
    GameWindow window;
    if (!open_game_window(window))
        return 1;
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                close_game_window(window);
                return static_cast<int>(msg.wParam);
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        SwapBuffers(window.hdc);
    }
}
