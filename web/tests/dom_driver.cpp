// The layer tables' driver in the browser: DOM events (pointer and key
// events) dispatched at the page's elements under the given client pixels,
// as a user's mouse and keyboard reach them. The tables keep one window open at a time; its
// canvas is the page's one client area.
#include "layer_driver.h"

#include <emscripten.h>

// clang-format off
// Module.domDriverButton(button, pressed, x, y), for the calls below and
// the page's timers alike.
EM_JS(void, dom_driver_install, (void), {
    Module.domDriverButtons = 0;
    Module.domDriverPending = 0;
    Module.domDriverButton = function(button, pressed, x, y) {
        var canvas = document.querySelector('canvas.win32-client');
        var box = canvas.getBoundingClientRect();
        var scale = box.width / canvas.width;
        var clientX = box.left + (x + 0.5) * scale, clientY = box.top + (y + 0.5) * scale;
        var target = document.elementFromPoint(clientX, clientY) || document.body;
        var bit = [0, 1, 4, 2][button];
        var held = pressed ? Module.domDriverButtons | bit : Module.domDriverButtons & ~bit;
        Module.domDriverButtons = held;
        target.dispatchEvent(new PointerEvent(pressed ? 'pointerdown' : 'pointerup', {
            bubbles: true, cancelable: true, view: window, clientX: clientX, clientY: clientY,
            button: button - 1, buttons: held, pointerId: 1, pointerType: 'mouse',
            isPrimary: true}));
    };
});

EM_JS(void, dom_driver_button, (int button, int pressed, int x, int y), {
    Module.domDriverButton(button, pressed, x, y);
});

EM_JS(void, dom_driver_letter_key, (int letter, int released), {
    var upper = String.fromCharCode(letter);
    var e = new KeyboardEvent(released ? 'keyup' : 'keydown', {
        bubbles: true, cancelable: true, key: upper.toLowerCase(), code: 'Key' + upper});
    Object.defineProperty(e, 'keyCode', {get: function() { return letter; }});
    window.dispatchEvent(e);
});

EM_JS(void, dom_driver_close_box, (void), {
    document.querySelector('.win32-close').click();
});

EM_JS(void, dom_driver_click_later, (int x, int y, int delay_ms), {
    Module.domDriverPending++;
    setTimeout(function() {
        Module.domDriverPending--;
        Module.domDriverButton(1, 1, x, y);
        Module.domDriverButton(1, 0, x, y);
    }, delay_ms);
});

EM_JS(int, dom_driver_pending, (void), {
    return Module.domDriverPending;
});

EM_JS(int, dom_driver_has_window, (void), {
    return document.querySelector('canvas.win32-client') ? 1 : 0;
});
// clang-format on

const char *layer_driver::window_system() { return "the browser"; }

std::string layer_driver::prepare()
{
    dom_driver_install();
    return "";
}

bool layer_driver::wait_until_shown(HWND, const char *) { return dom_driver_has_window() != 0; }

void layer_driver::button(HWND, unsigned int button, bool pressed, int x, int y)
{
    dom_driver_button(static_cast<int>(button), pressed ? 1 : 0, x, y);
}

void layer_driver::letter_key(HWND, char letter, bool released)
{
    dom_driver_letter_key(letter, released ? 1 : 0);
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
