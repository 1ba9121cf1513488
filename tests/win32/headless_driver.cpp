// The layer tables' driver for the headless backend: its own injection,
// with a PC keyboard of US layout modelled here (what each key's press
// types, with Shift, Control and Alt as held).
#include "headless.h"
#include "layer_driver.h"

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Threads started by click_later and not yet joined. Call settle before the process exits:
// destroying a joinable std::thread calls std::terminate.
std::vector<std::thread> later;

// A key of the keyboard: its virtual key, PC scan code, and what it types
// unshifted and shifted (0 for nothing).
struct KeyCap {
    unsigned int vk, scan_code;
    bool extended;
    unsigned int typed, shifted;
};

// Num Lock, as the keyboard has it: off until the tables turn it on.
bool num_lock_on = false;

// A keypad digit or decimal key ("Numpad0" to "Numpad9", "NumpadDecimal"):
// with Num Lock on, the number key, which types its character; off, the
// key printed under it, which types nothing. The keypad's own scan codes,
// not extended. False for any other key.
bool keypad_cap(const std::string &c, KeyCap *cap)
{
    struct Keypad {
        const char *code;
        unsigned int scan_code, on_vk, off_vk, typed;
    } static const keypad[] = {
        {"Numpad0", 0x52, VK_NUMPAD0, VK_INSERT, '0'}, {"Numpad1", 0x4F, VK_NUMPAD1, VK_END, '1'},
        {"Numpad2", 0x50, VK_NUMPAD2, VK_DOWN, '2'},   {"Numpad3", 0x51, VK_NUMPAD3, VK_NEXT, '3'},
        {"Numpad4", 0x4B, VK_NUMPAD4, VK_LEFT, '4'},   {"Numpad5", 0x4C, VK_NUMPAD5, VK_CLEAR, '5'},
        {"Numpad6", 0x4D, VK_NUMPAD6, VK_RIGHT, '6'},  {"Numpad7", 0x47, VK_NUMPAD7, VK_HOME, '7'},
        {"Numpad8", 0x48, VK_NUMPAD8, VK_UP, '8'},     {"Numpad9", 0x49, VK_NUMPAD9, VK_PRIOR, '9'},
        {"NumpadDecimal", 0x53, VK_DECIMAL, VK_DELETE, '.'},
    };
    for (const Keypad &k : keypad) {
        if (c != k.code)
            continue;
        const unsigned int typed = num_lock_on ? k.typed : 0;
        *cap = {num_lock_on ? k.on_vk : k.off_vk, k.scan_code, false, typed, typed};
        return true;
    }
    return false;
}

KeyCap key_cap(const char *code)
{
    // The PC scan codes of the letter keys, A to Z, and of the digits 1 to 0.
    static const unsigned char letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                              0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                              0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    const std::string c = code;
    if (c.size() == 4 && c.compare(0, 3, "Key") == 0) {
        const unsigned int i = static_cast<unsigned int>(c[3] - 'A');
        return {'A' + i, letters[i], false, 'a' + i, 'A' + i};
    }
    if (c.size() == 6 && c.compare(0, 5, "Digit") == 0) {
        const unsigned int digit = static_cast<unsigned int>(c[5] - '0');
        static const char shifted[] = ")!@#$%^&*(";
        return {'0' + digit, digit == 0 ? 0x0Bu : 0x01u + digit, false, '0' + digit,
                static_cast<unsigned int>(shifted[digit])};
    }
    if (c.size() >= 2 && c[0] == 'F' && c[1] >= '1' && c[1] <= '9') {
        const unsigned int n = static_cast<unsigned int>(std::stoi(c.substr(1)));
        return {VK_F1 + n - 1, n <= 10 ? 0x3A + n : 0x56 + n - 10, false, 0, 0};
    }
    struct Named {
        const char *code;
        KeyCap cap;
    } static const named[] = {
        {"Escape", {VK_ESCAPE, 0x01, false, 0x1B, 0x1B}},
        {"Enter", {VK_RETURN, 0x1C, false, '\r', '\r'}},
        {"Space", {VK_SPACE, 0x39, false, ' ', ' '}},
        {"ShiftLeft", {VK_SHIFT, 0x2A, false, 0, 0}},
        {"ControlLeft", {VK_CONTROL, 0x1D, false, 0, 0}},
        {"AltLeft", {VK_MENU, 0x38, false, 0, 0}},
        // The extended keys. Delete types DEL, as X says it does, and the
        // layer must type nothing for it.
        {"ArrowLeft", {VK_LEFT, 0x4B, true, 0, 0}},
        {"ArrowRight", {VK_RIGHT, 0x4D, true, 0, 0}},
        {"ArrowUp", {VK_UP, 0x48, true, 0, 0}},
        {"ArrowDown", {VK_DOWN, 0x50, true, 0, 0}},
        {"Insert", {VK_INSERT, 0x52, true, 0, 0}},
        {"Delete", {VK_DELETE, 0x53, true, 0x7F, 0x7F}},
        {"Home", {VK_HOME, 0x47, true, 0, 0}},
        {"End", {VK_END, 0x4F, true, 0, 0}},
        {"PageUp", {VK_PRIOR, 0x49, true, 0, 0}},
        {"PageDown", {VK_NEXT, 0x51, true, 0, 0}},
        {"ControlRight", {VK_CONTROL, 0x1D, true, 0, 0}},
        {"AltRight", {VK_MENU, 0x38, true, 0, 0}},
        {"NumpadEnter", {VK_RETURN, 0x1C, true, '\r', '\r'}},
        {"NumpadDivide", {VK_DIVIDE, 0x35, true, '/', '/'}},
        {"NumLock", {VK_NUMLOCK, 0x45, true, 0, 0}},
    };
    for (const Named &n : named)
        if (c == n.code)
            return n.cap;
    KeyCap keypad;
    if (keypad_cap(c, &keypad))
        return keypad;
    return {0, 0, false, 0, 0};
}

// The modifiers held, as the keyboard reports them with each key.
bool shift, control, alt;

} // namespace

const char *layer_driver::window_system() { return "headless"; }

std::string layer_driver::prepare()
{
    shift = control = alt = false;
    num_lock_on = false;
    return "";
}

// Asks the backend once rather than polling, and ignores the caption; a failed query counts as not
// shown.
bool layer_driver::wait_until_shown(HWND hwnd, const char *)
{
    headless::Shown shown;
    return headless::shown(hwnd, &shown) && shown.visible;
}

void layer_driver::button(HWND hwnd, unsigned int button, bool pressed, int x, int y)
{
    headless::press_button(hwnd, button, pressed, x, y);
}

void layer_driver::timed_clicks(HWND hwnd, const std::vector<Click> &clicks)
{
    // Stamped on a clock of the driver's own, which only moves forward.
    static DWORD clock = 1000;
    for (const Click &c : clicks) {
        clock += c.after_ms;
        headless::press_button_at(hwnd, 1, true, c.x, c.y, clock);
        headless::press_button_at(hwnd, 1, false, c.x, c.y, clock + 1);
    }
    clock += 1000;
}

void layer_driver::key(HWND hwnd, const char *code, bool released)
{
    const KeyCap cap = key_cap(code);
    if (cap.vk == VK_SHIFT)
        shift = !released;
    if (cap.vk == VK_CONTROL)
        control = !released;
    if (cap.vk == VK_MENU)
        alt = !released;
    // Control and a letter type its control character.
    unsigned int typed = shift ? cap.shifted : cap.typed;
    if (control && cap.vk >= 'A' && cap.vk <= 'Z')
        typed = cap.vk - 'A' + 1;
    headless::press_key(hwnd, headless::Key{cap.vk, cap.scan_code, cap.extended, released,
                                            released ? 0u : typed, alt, control});
}

void layer_driver::num_lock(HWND hwnd, bool on)
{
    if (on == num_lock_on)
        return;
    key(hwnd, "NumLock", false);
    key(hwnd, "NumLock", true);
    num_lock_on = on;
}

// One repeat: the key pressed again while down.
void layer_driver::hold_key(HWND hwnd, const char *code, bool released)
{
    key(hwnd, code, released);
    if (!released)
        key(hwnd, code, false);
}

void layer_driver::tap_keys(HWND hwnd, const char *code, int count)
{
    for (int i = 0; i < count; ++i) {
        key(hwnd, code, false);
        key(hwnd, code, true);
    }
}

void layer_driver::wheel_notch(HWND hwnd, int x, int y)
{
    headless::turn_wheel(hwnd, WHEEL_DELTA, x, y);
}

bool layer_driver::lose_and_regain_focus(HWND)
{
    headless::lose_focus();
    shift = control = alt = false;
    return true;
}

void layer_driver::close_box(HWND hwnd) { headless::request_close(hwnd); }

void layer_driver::click_later(HWND hwnd, int x, int y, int delay_ms)
{
    // Captures by copy, because the thread outlives this call's arguments.
    later.emplace_back([=] {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        headless::press_button(hwnd, 1, true, x, y);
        headless::press_button(hwnd, 1, false, x, y);
    });
}

void layer_driver::settle()
{
    for (std::thread &t : later)
        t.join();
    // Joined threads must be dropped, or the next settle would join them again and throw.
    later.clear();
}

bool layer_driver::has_threads() { return true; }

bool layer_driver::input_ends_frame_waits() { return true; }
