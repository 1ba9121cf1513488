// The game's own window and loop, pass by pass: the front end's own steps of
// WinMain (OpenGameWindow, MainLoopPass, CloseGameWindow) through the Win32
// layer, so that benchmarks and tests can run the loop a counted number of
// times and between passes do other work.
#pragma once

#include "game_frame.h"

#include <windows.h>

// The client area the layer leaves inside the game's 500 x 500 captioned
// window (the tests' own figure): the size of every bare loop's window.
// open_game_window checks it.
using test_support::game_client_height;
using test_support::game_client_width;

struct GameWindow {
    HWND hwnd = nullptr;
    HDC hdc = nullptr;
    HGLRC hrc = nullptr;
    int client_width = 0;
    int client_height = 0;
};

// Opens the game's window as WinMain does, and checks its client size.
// Once per process. False, after saying why on standard error, on failure.
bool open_game_window(GameWindow &window);

void close_game_window(GameWindow &window);

// One pass of the game's main loop (MainLoopPass): every waiting message is
// translated and dispatched (WM_QUIT apart), then Render draws a frame and
// SwapBuffers shows it. False when the pass took WM_QUIT.
bool game_loop_pass(HDC hdc);
