// The game's own window and loop, pass by pass: what WinMain sets up and
// what one turn of its main loop does, through the Win32 layer and the
// front end, so that benchmarks and tests can run the loop a counted number
// of times and between passes do other work.
#pragma once

#include <windows.h>

// The client area the layer leaves inside the game's 500 x 500 captioned
// window: the size of every bare loop's window. open_game_window checks it.
constexpr int game_client_width = 494;
constexpr int game_client_height = 462;

struct GameWindow {
    HWND hwnd = nullptr;
    HDC hdc = nullptr;
    HGLRC hrc = nullptr;
    int client_width = 0;
    int client_height = 0;
};

// Registers the class, opens the window, gives it its rendering context,
// initialises GLUT and sets up the coordinate system, as WinMain does.
// Once per process. False, after saying why on standard error, on failure.
bool open_game_window(GameWindow &window);

void close_game_window(GameWindow &window);

// One pass of the main loop: every waiting message is translated and
// dispatched (WM_QUIT apart), then Render draws a frame and SwapBuffers
// shows it. False when the pass took WM_QUIT.
bool game_loop_pass(HDC hdc);
