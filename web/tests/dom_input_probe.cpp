// A window whose procedure writes every message it gets to standard output,
// one line each ("WM_NAME wParam lParam", in hex; mouse motion left out),
// for the browser input test to compare with its tables. Its loop is the
// game's: take every waiting message, then draw and swap. A left-button
// press also posts WM_USER, which must come out before the input behind it;
// the window's destruction posts the quit message with exit code 7. It
// tells the page where the game's squares lie on its client area, as the
// game does (src/browser_main.cpp), so that the page's squares play it.
#include "board_layout.h"
#include "test_window.h"

#include <windows.h>

#include <GL/gl.h>

#include <emscripten.h>

#include <cstdio>

// Module.onBoardSquares, with the squares of a client area of width by
// height pixels, as the game draws them.
// clang-format off
EM_JS(void, tell_page_squares, (int width, int height, int drawing_width, int drawing_height,
                                int cell_width, int cell_height), {
    if (!Module['onBoardSquares'])
        return;
    var sx = width / drawing_width, sy = height / drawing_height, squares = [];
    for (var n = 0; n < 16; ++n)
        squares.push({x: n % 4 * cell_width * sx, y: (n >> 2) * cell_height * sy,
                      width: cell_width * sx, height: cell_height * sy});
    Module['onBoardSquares'](squares);
});
// clang-format on

namespace
{

const char *name_of(UINT message)
{
    switch (message) {
    case WM_NCCREATE: return "WM_NCCREATE";
    case WM_CREATE: return "WM_CREATE";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_SIZE: return "WM_SIZE";
    case WM_MOVE: return "WM_MOVE";
    case WM_PAINT: return "WM_PAINT";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP: return "WM_SYSKEYUP";
    case WM_SYSCHAR: return "WM_SYSCHAR";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP: return "WM_RBUTTONUP";
    case WM_MBUTTONDOWN: return "WM_MBUTTONDOWN";
    case WM_MBUTTONUP: return "WM_MBUTTONUP";
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
    case WM_MOUSEWHEEL: return "WM_MOUSEWHEEL";
    case WM_USER: return "WM_USER";
    default: return nullptr;
    }
}

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_MOUSEMOVE) {
        const char *name = name_of(message);
        if (name != nullptr)
            std::printf("%s 0x%lx 0x%lx\n", name, static_cast<unsigned long>(wParam),
                        static_cast<unsigned long>(static_cast<DWORD>(lParam)));
        else
            std::printf("0x%x 0x%lx 0x%lx\n", message, static_cast<unsigned long>(wParam),
                        static_cast<unsigned long>(static_cast<DWORD>(lParam)));
    }
    switch (message) {
    case WM_LBUTTONDOWN:
        PostMessageA(hwnd, WM_USER, 1, 0);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(7);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    HWND hwnd = create_test_window("Probe", "Probe", WS_CAPTION | WS_SYSMENU, ProbeProc,
                                   static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), instance);
    RECT client = {};
    GetClientRect(hwnd, &client);
    tell_page_squares(client.right, client.bottom, kDrawingWidth, kDrawingHeight, kCellWidth,
                      kCellHeight);
    HDC dc = GetDC(hwnd);
    set_opengl_pixel_format(dc);
    HGLRC rc = wglCreateContext(dc);
    wglMakeCurrent(dc, rc);
    std::printf("ready\n");
    std::fflush(stdout);

    MSG msg;
    for (;;) {
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                wglMakeCurrent(NULL, NULL);
                wglDeleteContext(rc);
                return static_cast<int>(msg.wParam);
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers(dc);
    }
}
