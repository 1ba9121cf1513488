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
// This is the one place that tells the page about the game
// (web/shell/page_contract.js): once, before the first pass, where each
// square lies in the client area (Module.onBoardSquares); then after the
// first pass and each pass that changed anything, one report
// (Module.onGameReport) of the board, the frame's status text, the squares
// played and whether the game was reset, the last two read from the game's
// own trace on standard output.
#include "board_layout.h"
#include "game.h"
#include "main.h"

#include <browser_loop.h>
#include <windows.h>

#include <emscripten.h>

#include <iostream>
#include <streambuf>
#include <string>

// Module.onBoardSquares(squares), when the page has set it: 16 rectangles
// {x, y, width, height} in client pixels, square n's at n, from four floats
// each at rects.
// clang-format off
EM_JS(void, TellPageSquares, (const float *rects), {
    if (!Module['onBoardSquares'])
        return;
    var squares = [];
    for (var n = 0; n < 16; ++n) {
        var at = (rects >> 2) + 4 * n;
        squares.push({x: HEAPF32[at], y: HEAPF32[at + 1], width: HEAPF32[at + 2],
                      height: HEAPF32[at + 3]});
    }
    Module['onBoardSquares'](squares);
});

// Module.onGameReport(report), when the page has set it.
EM_JS(void, TellPageReport, (int board, const char *text, const int *played, int played_count,
                             int reset), {
    if (!Module['onGameReport'])
        return;
    var characters = "";
    for (var i = text; HEAPU8[i] != 0; ++i)
        characters += String.fromCharCode(HEAPU8[i]);
    var squares = [];
    for (var n = 0; n < played_count; ++n)
        squares.push(HEAP32[(played >> 2) + n]);
    Module['onGameReport']({board: board, text: characters, played: squares, reset: reset != 0});
});
// clang-format on

namespace
{

// Its address is the module handle, as a Win32 program gets its image's.
const char module_image = 0;

HWND window;
HDC device_context;
HGLRC rendering_context;

// The game's trace as it goes to standard output, watched on its way: a
// move writes its square's number on a line, a reset an empty line. Every
// character is passed on, and the game's stream is never failed by the
// watch: the trace stays best-effort, as on the desktop.
class TraceWatch : public std::streambuf
{
  public:
    explicit TraceWatch(std::streambuf *out) : out_(out) {}

    // The squares played and the resets in the lines ended since Take.
    int played[16] = {};
    int played_count = 0;
    bool reset = false;

    void Take()
    {
        played_count = 0;
        reset = false;
    }

  protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        Note(traits_type::to_char_type(c));
        out_->sputc(traits_type::to_char_type(c));
        return c;
    }

    std::streamsize xsputn(const char *s, std::streamsize n) override
    {
        for (std::streamsize i = 0; i < n; ++i)
            Note(s[i]);
        out_->sputn(s, n);
        return n;
    }

    int sync() override
    {
        out_->pubsync();
        return 0;
    }

  private:
    void Note(char c)
    {
        if (c != '\n') {
            // A square's number has at most two digits; anything longer or
            // other is no trace line the page learns from.
            if (line_length_ < 3)
                line_[line_length_] = c;
            ++line_length_;
            return;
        }
        if (line_length_ == 0) {
            reset = true;
        } else if (line_length_ <= 2 && line_[0] >= '0' && line_[0] <= '9' &&
                   (line_length_ == 1 || (line_[1] >= '0' && line_[1] <= '9'))) {
            const int square = line_length_ == 1 ? line_[0] - '0'
                                                 : 10 * (line_[0] - '0') + line_[1] - '0';
            if (square < 16 && played_count < 16)
                played[played_count++] = square;
        }
        line_length_ = 0;
    }

    std::streambuf *out_;
    char line_[3] = {};
    int line_length_ = 0;
};

TraceWatch *trace = nullptr;

// What the page was last told: the board as a mask (bit n set for a
// wrapped square n, its letter 'A' + n, at row n / 4 and column n % 4), -1
// before the first pass, and the frame's text.
int reported_board = -1;
std::string reported_text;

void Pass();

int BoardMask()
{
    int mask = 0;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if (cgame->get_wrap_value(row, col))
                mask |= 1 << (row * 4 + col);
    return mask;
}

// Where the frame draws each square in the client area: the drawing's
// coordinate system stretched over it, the top row at its top.
void ReportSquares()
{
    RECT client = {};
    GetClientRect(window, &client);
    const float sx = static_cast<float>(client.right - client.left) / kDrawingWidth;
    const float sy = static_cast<float>(client.bottom - client.top) / kDrawingHeight;
    float rects[16 * 4];
    for (int n = 0; n < 16; ++n) {
        float *r = rects + 4 * n;
        r[0] = static_cast<float>(n % 4 * kCellWidth) * sx;
        r[1] = static_cast<float>(n / 4 * kCellHeight) * sy;
        r[2] = kCellWidth * sx;
        r[3] = kCellHeight * sy;
    }
    TellPageSquares(rects);
}

// Tells the page what the pass changed, if anything.
void ReportPass()
{
    const int board = BoardMask();
    const char *text = win32_browser_frame_text();
    if (board == reported_board && trace->played_count == 0 && !trace->reset &&
        reported_text == text)
        return;
    reported_board = board;
    reported_text = text;
    TellPageReport(board, text, trace->played, trace->played_count, trace->reset);
    trace->Take();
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
    ReportPass();
    if (!message && !win32_browser_frame_changed() && !MessageWaiting())
        win32_browser_wake_on_event(Wake);
    else
        win32_browser_request_pass(device_context, Pass);
}

} // namespace

int main()
{
    // Never destroyed: the program ends with the run time.
    trace = new TraceWatch(std::cout.rdbuf());
    std::cout.rdbuf(trace);
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(const_cast<char *>(&module_image));
    if (!OpenGameWindow(instance, &window, &device_context, &rendering_context))
        return 1;
    ReportSquares();
    // The first frame at once, before the browser's next animation frame.
    Pass();
    // Back to the browser, with the run time kept for the passes to come.
    emscripten_exit_with_live_runtime();
}
