#include "game_loop.h"

#include "main.h"

#include <cstdio>

bool open_game_window(GameWindow &window)
{
    if (!OpenGameWindow(NULL, &window.hwnd, &window.hdc, &window.hrc)) {
        window = GameWindow{};
        return false;
    }
    RECT client;
    GetClientRect(window.hwnd, &client);
    window.client_width = client.right - client.left;
    window.client_height = client.bottom - client.top;
    if (window.client_width != game_client_width || window.client_height != game_client_height) {
        std::fprintf(stderr,
                     "game loop: the client area is %d x %d, not the %d x %d the bare loops "
                     "draw; update game_loop.h\n",
                     window.client_width, window.client_height, game_client_width,
                     game_client_height);
        close_game_window(window);
        return false;
    }
    return true;
}

void close_game_window(GameWindow &window)
{
    if (window.hwnd == NULL)
        return;
    CloseGameWindow(window.hwnd, window.hdc, window.hrc);
    window = GameWindow{};
}

bool game_loop_pass(HDC hdc)
{
    WPARAM exit_code = 0;
    return MainLoopPass(hdc, &exit_code);
}
