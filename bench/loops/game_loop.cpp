#include "game_loop.h"

#include "main.h"

#include <GL/glut.h>

#include <cstdio>

bool open_game_window(GameWindow &window)
{
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = WndProc;
    wc.hIcon = LoadIconA(NULL, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "GLSample";
    if (!RegisterClassA(&wc)) {
        std::fprintf(stderr, "game loop: cannot register the window class\n");
        return false;
    }
    window.hwnd = CreateWindowExA(0, "GLSample", "Brimblewick",
                                  WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 0, 0, 500, 500,
                                  NULL, NULL, NULL, NULL);
    if (window.hwnd == NULL) {
        std::fprintf(stderr, "game loop: cannot open the game window\n");
        return false;
    }
    if (!EnableOpenGL(window.hwnd, &window.hdc, &window.hrc)) {
        DestroyWindow(window.hwnd);
        window.hwnd = NULL;
        return false;
    }
    int glut_argc = 1;
    char glut_program[] = "brimblewick";
    char *glut_argv[] = {glut_program, NULL};
    glutInit(&glut_argc, glut_argv);
    SetupProjection(win_width, win_height);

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
    DisableOpenGL(window.hwnd, window.hdc, window.hrc);
    DestroyWindow(window.hwnd);
    window = GameWindow{};
}

bool game_loop_pass(HDC hdc)
{
    MSG msg;
    bool quit = false;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quit = true;
        } else {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    Render();
    SwapBuffers(hdc);
    return !quit;
}
