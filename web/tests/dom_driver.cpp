// The layer tables' driver in the browser: real mouse and key events, which
// the test's runner (gtest_page.cjs) sends Chromium through the DevTools
// protocol when the page asks it to (window.layerDriverInput, a promise),
// at the page pixels under the given client pixels. The tables keep one
// window open at a time; its canvas is the page's one client area.
#include "layer_driver.h"

#include <emscripten.h>

// clang-format off
// Module.domDriverSend(action): the action with its client position turned
// into the page's, handed to the runner; resolves once Chromium has taken
// it. Module.domDriverPending counts the actions not yet taken.
EM_JS(void, dom_driver_install, (void), {
    Module.domDriverPending = 0;
    Module.domDriverSend = function(action) {
        var toPage = function(at) {
            var canvas = document.querySelector('canvas.win32-client');
            var box = canvas.getBoundingClientRect();
            var scale = box.width / canvas.width;
            at.x = box.left + (at.x + 0.5) * scale;
            at.y = box.top + (at.y + 0.5) * scale;
        };
        if (action.x !== undefined) toPage(action);
        (action.clicks || []).forEach(toPage);
        return window.layerDriverInput(action);
    };
});

// Starts an action; dom_driver_pending() counts it until it is taken.
EM_JS(void, dom_driver_start, (const char *json), {
    Module.domDriverPending++;
    Module.domDriverSend(JSON.parse(UTF8ToString(json))).finally(function() {
        Module.domDriverPending--;
    });
});

EM_JS(void, dom_driver_close_box, (void), {
    document.querySelector('.win32-close').click();
});

EM_JS(void, dom_driver_click_later, (int x, int y, int delay_ms), {
    Module.domDriverPending++;
    setTimeout(function() {
        Module.domDriverSend({type: 'click', x: x, y: y}).finally(function() {
            Module.domDriverPending--;
        });
    }, delay_ms);
});

EM_JS(int, dom_driver_pending, (void), {
    return Module.domDriverPending;
});

EM_JS(int, dom_driver_has_window, (void), {
    return document.querySelector('canvas.win32-client') ? 1 : 0;
});
// clang-format on

namespace
{

// Sends an action and returns once it (and any sent before) is taken. The program sleeps
// meanwhile (emscripten_sleep, as everywhere else here), which gives the
// browser its turn.
void send(const std::string &json)
{
    dom_driver_start(json.c_str());
    while (dom_driver_pending() > 0)
        emscripten_sleep(1);
}

std::string position(int x, int y)
{
    return "\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y);
}

} // namespace

const char *layer_driver::window_system() { return "the browser"; }

std::string layer_driver::prepare()
{
    dom_driver_install();
    return "";
}

bool layer_driver::wait_until_shown(HWND, const char *) { return dom_driver_has_window() != 0; }

void layer_driver::button(HWND, unsigned int button, bool pressed, int x, int y)
{
    send("{\"type\":\"button\",\"button\":" + std::to_string(button) +
         ",\"pressed\":" + (pressed ? "true," : "false,") + position(x, y) + "}");
}

// The codes are the driver's own names, plain letters and digits.
void layer_driver::key(HWND, const char *code, bool released)
{
    send(std::string("{\"type\":\"key\",\"code\":\"") + code +
         "\",\"released\":" + (released ? "true" : "false") + "}");
}

void layer_driver::num_lock(HWND, bool on)
{
    send(std::string("{\"type\":\"numLock\",\"on\":") + (on ? "true" : "false") + "}");
}

// One repeat: Chromium sends a press of a key already down as its repeat.
void layer_driver::hold_key(HWND hwnd, const char *code, bool released)
{
    key(hwnd, code, released);
    if (!released)
        key(hwnd, code, false);
}

void layer_driver::tap_keys(HWND, const char *code, int count)
{
    send(std::string("{\"type\":\"taps\",\"code\":\"") + code +
         "\",\"count\":" + std::to_string(count) + "}");
}

void layer_driver::timed_clicks(HWND, const std::vector<Click> &clicks)
{
    std::string json = "{\"type\":\"clicks\",\"clicks\":[";
    for (size_t i = 0; i < clicks.size(); ++i)
        json += std::string(i > 0 ? "," : "") + "{" + position(clicks[i].x, clicks[i].y) +
                ",\"after\":" + std::to_string(clicks[i].after_ms) + "}";
    send(json + "]}");
}

void layer_driver::wheel_notch(HWND, int x, int y)
{
    send("{\"type\":\"wheel\"," + position(x, y) + "}");
}

bool layer_driver::lose_and_regain_focus(HWND)
{
    send("{\"type\":\"focus\"}");
    return true;
}

void layer_driver::close_box(HWND) { dom_driver_close_box(); }

void layer_driver::click_later(HWND, int x, int y, int delay_ms)
{
    dom_driver_click_later(x, y, delay_ms);
}

// The page's timers run only while the program gives the browser its turn.
void layer_driver::settle()
{
    while (dom_driver_pending() > 0)
        emscripten_sleep(10);
}

bool layer_driver::has_threads() { return false; }

// The page's animation frames pace each presentation; input waits in the
// page's queue meanwhile.
bool layer_driver::input_ends_frame_waits() { return false; }
