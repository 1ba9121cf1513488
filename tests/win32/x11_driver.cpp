// The layer tables' driver on X: real input through XTest from a connection
// of the test's own, as another program (the user's input) sends it.
#include "layer_driver.h"

#include "x_test_support.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{

test_support::TestDisplay &display()
{
    static test_support::TestDisplay x;
    return x;
}

// The X windows of the windows shown so far.
std::map<HWND, Window> x_windows;
std::vector<std::thread> later;
// The keys pressed and not yet released.
std::set<KeySym> held;

// The keysym of a key of the PC keyboard named by its DOM code.
KeySym keysym_of(const char *code)
{
    const std::string c = code;
    if (c.size() == 4 && c.compare(0, 3, "Key") == 0)
        return XK_a + static_cast<KeySym>(c[3] - 'A');
    if (c.size() == 6 && c.compare(0, 5, "Digit") == 0)
        return XK_0 + static_cast<KeySym>(c[5] - '0');
    if (c.size() >= 2 && c[0] == 'F' && c[1] >= '1' && c[1] <= '9')
        return XK_F1 + static_cast<KeySym>(std::stoi(c.substr(1)) - 1);
    // The keypad's digit keys, by what they are with Num Lock off: the
    // keysyms no other key has (another key, a keypad's comma, may carry
    // KP_Decimal too). The server makes them what Num Lock says.
    if (c.size() == 7 && c.compare(0, 6, "Numpad") == 0 && c[6] >= '0' && c[6] <= '9') {
        static const KeySym keypad[10] = {XK_KP_Insert, XK_KP_End,   XK_KP_Down,  XK_KP_Next,
                                          XK_KP_Left,   XK_KP_Begin, XK_KP_Right, XK_KP_Home,
                                          XK_KP_Up,     XK_KP_Prior};
        return keypad[c[6] - '0'];
    }
    struct Named {
        const char *code;
        KeySym keysym;
    } static const named[] = {
        {"Escape", XK_Escape},
        {"Enter", XK_Return},
        {"Space", XK_space},
        {"ShiftLeft", XK_Shift_L},
        {"ControlLeft", XK_Control_L},
        {"ControlRight", XK_Control_R},
        {"AltLeft", XK_Alt_L},
        {"AltRight", XK_Alt_R},
        {"ArrowLeft", XK_Left},
        {"ArrowRight", XK_Right},
        {"ArrowUp", XK_Up},
        {"ArrowDown", XK_Down},
        {"Insert", XK_Insert},
        {"Delete", XK_Delete},
        {"Home", XK_Home},
        {"End", XK_End},
        {"PageUp", XK_Prior},
        {"PageDown", XK_Next},
        {"NumpadEnter", XK_KP_Enter},
        {"NumpadDivide", XK_KP_Divide},
        {"NumpadDecimal", XK_KP_Delete},
        {"NumLock", XK_Num_Lock},
    };
    for (const Named &n : named)
        if (c == n.code)
            return n.keysym;
    return NoSymbol;
}

} // namespace

const char *layer_driver::window_system() { return "X11"; }

std::string layer_driver::prepare()
{
    test_support::TestDisplay &x = display();
    return x.ok() ? "" : x.error();
}

bool layer_driver::wait_until_shown(HWND hwnd, const char *caption)
{
    test_support::TestDisplay &x = display();
    const Window w = test_support::wait_for_window(x, caption);
    if (w == 0)
        return false;
    x_windows[hwnd] = w;
    // The layer takes the focus when it sees its window mapped.
    return test_support::wait_until([&] {
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        Window focus;
        int revert;
        XGetInputFocus(x, &focus, &revert);
        return focus == w;
    });
}

void layer_driver::button(HWND hwnd, unsigned int button, bool pressed, int x, int y)
{
    test_support::TestDisplay &d = display();
    test_support::move_pointer(d, x_windows[hwnd], x, y);
    if (pressed)
        test_support::press_button(d, button);
    else
        test_support::release_button(d, button);
}

// The server stamps the input it makes (XTest's too) with its own clock as
// it arrives, which no client sets; so these clicks are the server's button
// events with their times set, sent (XSendEvent) to the client that made
// the window, as the server delivers a real click: the window's position,
// the pointer's on the screen and the buttons held before the event.
void layer_driver::timed_clicks(HWND hwnd, const std::vector<Click> &clicks)
{
    test_support::TestDisplay &d = display();
    const Window w = x_windows[hwnd];
    const Window root = d.root();
    // A clock of the driver's own, which only moves forward: a window's
    // double clicks are told by the times of its own presses alone.
    static Time clock = 1000;
    for (const Click &c : clicks) {
        clock += c.after_ms;
        int root_x, root_y;
        Window child;
        XTranslateCoordinates(d, w, root, c.x, c.y, &root_x, &root_y, &child);
        for (bool pressed : {true, false}) {
            XEvent event{};
            XButtonEvent &b = event.xbutton;
            b.type = pressed ? ButtonPress : ButtonRelease;
            b.display = d;
            b.window = w;
            b.root = root;
            b.subwindow = None;
            b.time = pressed ? clock : clock + 1;
            b.x = c.x;
            b.y = c.y;
            b.x_root = root_x;
            b.y_root = root_y;
            b.state = pressed ? 0 : Button1Mask;
            b.button = Button1;
            b.same_screen = True;
            XSendEvent(d, w, False, 0, &event);
        }
    }
    clock += 1000;
    XSync(d, False);
}

void layer_driver::key(HWND, const char *code, bool released)
{
    const KeySym keysym = keysym_of(code);
    if (released) {
        test_support::key_up(display(), keysym);
        held.erase(keysym);
    } else {
        test_support::key_down(display(), keysym);
        held.insert(keysym);
    }
}

namespace
{

// Num Lock as the server has it locked.
bool num_lock_is_on(Display *x)
{
    XkbStateRec state;
    if (XkbGetState(x, XkbUseCoreKbd, &state) != Success)
        return false;
    return (state.locked_mods & XkbKeysymToModifiers(x, XK_Num_Lock)) != 0;
}

} // namespace

void layer_driver::num_lock(HWND, bool on)
{
    test_support::TestDisplay &x = display();
    if (num_lock_is_on(x) == on)
        return;
    test_support::tap_key(x, XK_Num_Lock);
    XSync(x, False);
}

// The server's own auto-repeat, started soon for the held key so that the
// test need not wait, and put back to its default on the release so that
// no other key repeats.
void layer_driver::hold_key(HWND hwnd, const char *code, bool released)
{
    test_support::TestDisplay &x = display();
    if (!released) {
        XkbSetAutoRepeatRate(x, XkbUseCoreKbd, 50, 20);
        XAutoRepeatOn(x);
        key(hwnd, code, false);
        // Two repeats' time and more.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        return;
    }
    key(hwnd, code, true);
    XkbSetAutoRepeatRate(x, XkbUseCoreKbd, 660, 40);
    XSync(x, False);
}

void layer_driver::tap_keys(HWND, const char *code, int count)
{
    for (int i = 0; i < count; ++i)
        test_support::tap_key(display(), keysym_of(code));
}

void layer_driver::wheel_notch(HWND hwnd, int x, int y)
{
    // X's buttons 4 and 5 are the wheel's notches away and towards.
    test_support::click(display(), x_windows[hwnd], x, y, 4);
}

bool layer_driver::lose_and_regain_focus(HWND hwnd)
{
    test_support::TestDisplay &x = display();
    XSetInputFocus(x, None, RevertToNone, CurrentTime);
    XSync(x, False);
    // The keys held are let go of elsewhere: the server repeats no press
    // of a key it has down, so the next press must be a new one.
    for (KeySym keysym : held)
        test_support::key_up(x, keysym);
    held.clear();
    XSetInputFocus(x, x_windows[hwnd], RevertToPointerRoot, CurrentTime);
    return test_support::wait_for_focus(x, x_windows[hwnd]);
}

void layer_driver::close_box(HWND hwnd)
{
    test_support::send_close_request(display(), x_windows[hwnd]);
}

void layer_driver::click_later(HWND hwnd, int x, int y, int delay_ms)
{
    const Window w = x_windows[hwnd];
    later.emplace_back([=] {
        // A connection of its own: Xlib's are not shared between threads here.
        test_support::TestDisplay own;
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        test_support::click(own, w, x, y);
        XSync(own, False);
    });
}

void layer_driver::settle()
{
    for (std::thread &t : later)
        t.join();
    later.clear();
    XSync(display(), False);
}

bool layer_driver::has_threads() { return true; }

bool layer_driver::input_ends_frame_waits() { return true; }
