// The windowed front end: the selection state, the frame, the window
// procedure and the window shell, over one global game.
#ifndef BRIMBLEWICK_MAIN_H
#define BRIMBLEWICK_MAIN_H

#include <windows.h>

class game;

// The one game of the run, created before WinMain and never destroyed.
extern game *cgame;

// The selection: choice[0] holds a square letter waiting to be played ('A' to
// 'P'), the miss code 'X' or the idle code 'Z'; choice[1] is a zero that
// nothing writes, so choice also reads as a one-letter string.
extern char choice[2];

// The extent of the drawing coordinate system; win_height also flips
// pointer y upwards.
extern int win_width;
extern int win_height;

// The bitmap font of every text in the window.
extern void *font;

// Stores in choice the letter of the square under the client-area pixel
// (x, y), or the miss code.
void getChoice(int x, int y);

// Draws one frame into the back buffer, playing a waiting selection.
void Render();

// Draws the sixteen cells from the board, then their outlines.
void DrawBoard();

// Draws the outlines of the sixteen cells.
void DrawLines();

// Draws s in the bitmap font with its origin at (x, y).
void Text(int x, int y, const char *s);

LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Gives the window a double-buffered RGBA rendering context and makes it
// current. Answers false, after undoing the steps before the one that
// failed and with that step's last error kept, when it cannot.
bool EnableOpenGL(HWND hWnd, HDC *hDC, HGLRC *hRC);

// Sets up the coordinate system of width by height units over the window.
void SetupProjection(int width, int height);

// Makes no context current, deletes the rendering context and releases the
// window's device context.
void DisableOpenGL(HWND hWnd, HDC hDC, HGLRC hRC);

// The steps of WinMain, for WinMain and for the tests and benchmarks that
// run the game's own window and loop:

// Registers the window class "GLSample", opens the window "Brimblewick",
// gives it its rendering context, initialises GLUT's bitmap font and sets up
// the coordinate system. Once per process. Answers false, after one line on
// standard error saying what failed and why, and with nothing left open,
// when it cannot.
bool OpenGameWindow(HINSTANCE hInstance, HWND *hWnd, HDC *hDC, HGLRC *hRC);

// One pass of the main loop: takes every waiting message, translating and
// dispatching all but WM_QUIT, then draws a frame and swaps it onto the
// window. Answers false when the pass took WM_QUIT, and then stores its
// exit code (the first one's, if the drain took several).
bool MainLoopPass(HDC hDC, WPARAM *exit_code);

// Releases the rendering context and destroys the window, in reverse order
// of OpenGameWindow.
void CloseGameWindow(HWND hWnd, HDC hDC, HGLRC hRC);

#endif
