// A loop the browser drives (browser_loop.h), over a window with the game's
// pixel format, one step a pass:
//   - the swap interval paces the passes: 30 passes take one animation
//     frame each at interval 1 (counted by a requestAnimationFrame loop of
//     the page's own), two at 2, and next to none at 0;
//   - win32_browser_frame_changed says whether the frame just swapped
//     differed from the one before: the first of a colour did, the same
//     again did not;
//   - win32_browser_wake_on_event calls back once at the first event after
//     it was asked for, and not before: a key the page presses for the
//     window, a resize of the page, the canvas's size set, its WebGL
//     context restored.
// Prints what it saw and exits with status 0 when all is as stated.
#include "test_window.h"

#include <browser_loop.h>
#include <windows.h>

#include <GL/gl.h>

#include <emscripten.h>

#include <cstdio>

namespace
{

// Its address is the module handle, as a Win32 program gets its image's.
const char module_image = 0;

int failures = 0;

void check(bool ok, const char *what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    if (!ok)
        ++failures;
}

HWND window;
HDC dc;
HGLRC rc;
PFNWGLSWAPINTERVALEXTPROC set_interval;

int animation_frames() { return emscripten_run_script_int("Module.animationFrames"); }

void Finish()
{
    wglMakeCurrent(NULL, NULL);
    wglDeleteContext(rc);
    DestroyWindow(window);
    emscripten_force_exit(failures == 0 ? 0 : 1);
}

// ---- Pacing: 30 passes at each interval ------------------------------------

struct Pacing {
    int interval;
    int low, high; // the animation frames 30 passes may take
    const char *what;
};
const Pacing kPacing[] = {
    {1, 28, 32, "interval 1: a frame a pass"},
    {2, 58, 62, "interval 2: two frames a pass"},
    {0, 0, 3, "interval 0: the passes wait for no frame"},
};
int pacing = 0, passes = 0, frames_at_start = 0;

void WakeSteps();

void PacingPass()
{
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers(dc);
    if (passes == 0)
        frames_at_start = animation_frames();
    if (++passes <= 30) {
        win32_browser_request_pass(dc, PacingPass);
        return;
    }
    const Pacing &p = kPacing[pacing];
    const int frames = animation_frames() - frames_at_start;
    std::printf("30 passes at interval %d took %d animation frames\n", p.interval, frames);
    check(frames >= p.low && frames <= p.high, p.what);
    passes = 0;
    if (++pacing < static_cast<int>(sizeof kPacing / sizeof kPacing[0])) {
        set_interval(kPacing[pacing].interval);
        win32_browser_request_pass(dc, PacingPass);
        return;
    }
    // The steps below need not wait for frames.
    set_interval(0);
    WakeSteps();
}

// ---- What SwapBuffers says of the frame ------------------------------------

void FrameChanged()
{
    auto swap_colour = [](float red) {
        glClearColor(red, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers(dc);
        return win32_browser_frame_changed();
    };
    const bool first = swap_colour(1.0f);
    const bool again = swap_colour(1.0f);
    const bool other = swap_colour(0.5f);
    check(first && !again && other,
          "a frame differs from the one before when its colour does, and only then");
}

// ---- Waking ------------------------------------------------------------------

struct Wake {
    const char *event; // JavaScript that makes it
    const char *what;
};
const Wake kWakes[] = {
    {"Module.win32PressKey({code: 'KeyA', key: 'a', keyCode: 65})", "a key the page presses"},
    {"window.dispatchEvent(new Event('resize'))", "the page resized"},
    {"document.querySelector('canvas').width = 300", "the canvas's width set"},
    {"document.querySelector('canvas').dispatchEvent(new Event('webglcontextrestored'))",
     "the canvas's context restored"},
};
int wake = 0;
int woken = 0;

void Woken() { ++woken; }

void AfterEvent();

// Asks for the wake-up, and one pass later, with no event meanwhile, sees
// that it has not come.
void ArmWake()
{
    woken = 0;
    win32_browser_wake_on_event(Woken);
    win32_browser_request_pass(dc, [] {
        char what[128];
        std::snprintf(what, sizeof what, "no wake-up before %s", kWakes[wake].what);
        check(woken == 0, what);
        emscripten_run_script(kWakes[wake].event);
        win32_browser_request_pass(dc, AfterEvent);
    });
}

void AfterEvent()
{
    char what[128];
    std::snprintf(what, sizeof what, "woken once by %s (%d)", kWakes[wake].what, woken);
    check(woken == 1, what);
    // Handle what the event queued.
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    if (++wake < static_cast<int>(sizeof kWakes / sizeof kWakes[0])) {
        ArmWake();
        return;
    }
    // Once woken, no more: a second event calls nothing.
    emscripten_run_script(kWakes[0].event);
    check(woken == 1, "and a wake-up asked for once comes once");
    Finish();
}

void WakeSteps()
{
    FrameChanged();
    ArmWake();
}

} // namespace

int main()
{
    emscripten_run_script("Module.animationFrames = 0;"
                          "(function count() {"
                          "  Module.animationFrames++;"
                          "  requestAnimationFrame(count);"
                          "})();");
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(const_cast<char *>(&module_image));
    window = create_test_window("BrowserLoopProbe", "Browser loop", WS_CAPTION | WS_SYSMENU,
                                DefWindowProcA, NULL, instance);
    dc = GetDC(window);
    set_opengl_pixel_format(dc);
    rc = wglCreateContext(dc);
    wglMakeCurrent(dc, rc);
    set_interval = reinterpret_cast<PFNWGLSWAPINTERVALEXTPROC>(
        reinterpret_cast<void (*)(void)>(wglGetProcAddress("wglSwapIntervalEXT")));
    if (set_interval == NULL) {
        check(false, "wglGetProcAddress finds wglSwapIntervalEXT");
        return 1;
    }
    // The first passes settle before the count starts.
    win32_browser_request_pass(dc, [] {
        win32_browser_request_pass(dc, [] { win32_browser_request_pass(dc, PacingPass); });
    });
    emscripten_exit_with_live_runtime();
}
