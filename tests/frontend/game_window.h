// A window like the game's own, whose procedure is the game's WndProc, for
// the front end's tests.
#ifndef BRIMBLEWICK_TESTS_FRONTEND_GAME_WINDOW_H
#define BRIMBLEWICK_TESTS_FRONTEND_GAME_WINDOW_H

#include "main.h"

#include <windows.h>

// Registers the game's window class and opens a visible 500 x 500 window of
// the game's style on the display; NULL if either fails.
inline HWND open_game_window()
{
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = WndProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "GLSample";
    if (RegisterClassA(&wc) == 0)
        return NULL;
    return CreateWindowExA(0, "GLSample", "Brimblewick",
                           WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 0, 0, 500, 500, NULL,
                           NULL, NULL, NULL);
}

#endif
