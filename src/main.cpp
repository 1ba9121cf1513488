// The windowed game: clicks become a selection, every frame plays a waiting
// selection and draws the board, keys act on the board at once.
#include "main.h"

#include "board_layout.h"
#include "game.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <cstdio>

game *cgame = new game;
char choice[2] = {'Z', '\0'};
int win_width = kDrawingWidth;
int win_height = kDrawingHeight;
void *font = GLUT_BITMAP_9_BY_15;

namespace
{

const char kResetOrQuit[] = "Press R to reset the game, or Q to quit";

// An inclusive range of client-area pixels.
struct Band {
    int low;
    int high;
};

// The pointer bands of the four columns (on x) and the four rows (on flipped
// y), top row first. They are fixed numbers, not derived from the window's
// size: the last column reaches past the right edge of the client area and
// the last row past its bottom edge.
const Band kColumnBands[4] = {{0, 125}, {126, 248}, {249, 371}, {372, 550}};
const Band kRowBands[4] = {{320, 425}, {208, 319}, {99, 207}, {-15, 98}};

// The index of the band that holds v, or -1.
int BandOf(const Band (&bands)[4], int v)
{
    for (int i = 0; i < 4; ++i)
        if (v >= bands[i].low && v <= bands[i].high)
            return i;
    return -1;
}

// The corners of the cell at row, col, in drawing order: top left, bottom
// left, bottom right, top right.
void CellCorners(int row, int col)
{
    const int top = kDrawingHeight - kCellHeight * row;
    const int bottom = top - kCellHeight;
    const int left = kCellWidth * col;
    const int right = left + kCellWidth;
    glVertex2i(left, top);
    glVertex2i(left, bottom);
    glVertex2i(right, bottom);
    glVertex2i(right, top);
}

// One line on standard error: what failed, and why, in the system's words
// for the last error.
void StartupFailed(const char *what)
{
    const DWORD error = GetLastError();
    char why[256];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL,
                                  error, 0, why, sizeof why, NULL);
    while (length > 0 && (why[length - 1] == '\r' || why[length - 1] == '\n' ||
                          why[length - 1] == ' ' || why[length - 1] == '.'))
        --length;
    if (length == 0)
        length = static_cast<DWORD>(std::snprintf(why, sizeof why, "error %lu",
                                                  static_cast<unsigned long>(error)));
    std::fprintf(stderr, "brimblewick: %s: %.*s\n", what, static_cast<int>(length), why);
}

} // namespace

void getChoice(int x, int y)
{
    const int col = BandOf(kColumnBands, x);
    const int row = BandOf(kRowBands, win_height - y);
    choice[0] = col >= 0 && row >= 0 ? static_cast<char>('A' + 4 * row + col) : 'X';
}

void Render()
{
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0.0f, 0.0f, 0.0f);
    glLineWidth(3.0f);

    // The win test comes first, so a click on a clear board is dropped and
    // the frame that plays the winning move still shows its letter.
    if (cgame->winner()) {
        Text(5, 14, "Congratulations!! You won!");
        Text(5, 3, kResetOrQuit);
        choice[0] = 'Z';
    } else if (choice[0] >= 'A' && choice[0] <= 'P') {
        cgame->play(choice[0]);
        Text(5, 14, choice);
        choice[0] = 'Z';
    } else if (choice[0] == 'Z') {
        Text(5, 14, "Instructions: click squares to unwrap the candy bar.");
        Text(5, 3, kResetOrQuit);
    } else {
        Text(5, 14, "Incorrect choice! Try again...");
    }

    DrawBoard();
}

void DrawBoard()
{
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            glBegin(GL_POLYGON);
            if (cgame->get_wrap_value(row, col))
                glColor3f(0.5f, 0.5f, 0.5f); // wrapped: grey
            else
                glColor3f(0.8f, 0.6f, 0.4f); // unwrapped: light brown
            CellCorners(row, col);
            glEnd();
        }
    }
    DrawLines();
}

void DrawLines()
{
    glColor3f(0.0f, 0.0f, 0.0f);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            glBegin(GL_LINE_LOOP);
            CellCorners(row, col);
            glEnd();
        }
    }
}

void Text(int x, int y, const char *s)
{
    glRasterPos2f(static_cast<GLfloat>(x), static_cast<GLfloat>(y));
    for (; *s != '\0'; ++s)
        glutBitmapCharacter(font, *s);
}

LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        // The main loop destroys the window after it has ended; nothing to
        // post here.
        return 0;
    case WM_CLOSE:
        // Not passed on: the default would destroy the window while the
        // main loop still draws into it.
        PostQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case 'Q':
        case VK_ESCAPE:
            PostQuitMessage(0);
            break;
        case 'R':
            cgame->reset();
            break;
        }
        return 0;
    case WM_LBUTTONDOWN:
        // Unsigned halves: a position is never negative.
        getChoice(LOWORD(lParam), HIWORD(lParam));
        return 0;
    default:
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

bool EnableOpenGL(HWND hWnd, HDC *hDC, HGLRC *hRC)
{
    *hDC = GetDC(hWnd);
    *hRC = NULL;

    PIXELFORMATDESCRIPTOR pfd;
    ZeroMemory(&pfd, sizeof pfd);
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;

    int format = ChoosePixelFormat(*hDC, &pfd);
    if (format != 0 && SetPixelFormat(*hDC, format, &pfd) &&
        (*hRC = wglCreateContext(*hDC)) != NULL && wglMakeCurrent(*hDC, *hRC))
        return true;

    // The caller reports the failure: the last error stays the failed call's.
    const DWORD error = GetLastError();
    if (*hRC != NULL)
        wglDeleteContext(*hRC);
    ReleaseDC(hWnd, *hDC);
    *hRC = NULL;
    SetLastError(error);
    return false;
}

void SetupProjection(int width, int height)
{
    // A fresh context's matrix mode is GL_MODELVIEW, and the mapping lives
    // in the modelview matrix; the projection matrix stays the identity and
    // the viewport is the whole client area.
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    gluOrtho2D(0, width, 0, height);
}

void DisableOpenGL(HWND hWnd, HDC hDC, HGLRC hRC)
{
    wglMakeCurrent(NULL, NULL);
    wglDeleteContext(hRC);
    ReleaseDC(hWnd, hDC);
}

bool OpenGameWindow(HINSTANCE hInstance, HWND *hWnd, HDC *hDC, HGLRC *hRC)
{
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = WndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIconA(NULL, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszMenuName = NULL;
    wc.lpszClassName = "GLSample";
    if (!RegisterClassA(&wc)) {
        StartupFailed("cannot register the window class");
        return false;
    }

    *hWnd = CreateWindowExA(0, "GLSample", "Brimblewick",
                            WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 0, 0, 500, 500, NULL,
                            NULL, hInstance, NULL);
    if (*hWnd == NULL) {
        StartupFailed("cannot open the game window");
        return false;
    }

    if (!EnableOpenGL(*hWnd, hDC, hRC)) {
        StartupFailed("cannot open the game window");
        DestroyWindow(*hWnd);
        *hWnd = NULL;
        return false;
    }

    // The bitmap font is all the game takes from GLUT, which draws nothing
    // until it is initialised. It gets only the program's name: the game
    // takes nothing from its command line. This comes after the window, so
    // a missing display is reported by the window's creation.
    int glut_argc = 1;
    char glut_program[] = "brimblewick";
    char *glut_argv[] = {glut_program, NULL};
    glutInit(&glut_argc, glut_argv);

    SetupProjection(win_width, win_height);
    return true;
}

bool MainLoopPass(HDC hDC, WPARAM *exit_code)
{
    // Every waiting message is handled before a frame is drawn, and a frame
    // follows every drain: one more after the quit request.
    MSG msg;
    bool quit = false;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Input queued behind the quit request still comes out after
            // it; the exit code is the quit request's own.
            if (!quit)
                *exit_code = msg.wParam;
            quit = true;
        } else {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    Render();
    SwapBuffers(hDC);
    return !quit;
}

void CloseGameWindow(HWND hWnd, HDC hDC, HGLRC hRC)
{
    DisableOpenGL(hWnd, hDC, hRC);
    DestroyWindow(hWnd);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int)
{
    HWND hWnd;
    HDC hDC;
    HGLRC hRC;
    if (!OpenGameWindow(hInstance, &hWnd, &hDC, &hRC))
        return 1;

    WPARAM exit_code = 0;
    while (MainLoopPass(hDC, &exit_code)) {
    }

    CloseGameWindow(hWnd, hDC, hRC);
    return static_cast<int>(exit_code);
}
