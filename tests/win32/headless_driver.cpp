// The layer tables' driver for the headless backend: its own injection.
#include "headless.h"
#include "layer_driver.h"

#include <chrono>
#include <thread>
#include <vector>

namespace
{

// Threads started by click_later and not yet joined. Call settle before the process exits:
// destroying a joinable std::thread calls std::terminate.
std::vector<std::thread> later;

} // namespace

const char *layer_driver::window_system() { return "headless"; }

std::string layer_driver::prepare() { return ""; }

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

void layer_driver::letter_key(HWND hwnd, char letter, bool released)
{
    // The PC scan codes of the letter keys, A to Z.
    static const unsigned char scan_codes[26] = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    // letter must be 'A' to 'Z', as it also indexes the table. Pressing 'R' sends scan code 0x13
    // with character 114 ('r'); releasing it sends character 0.
    const unsigned int character = static_cast<unsigned int>(letter - 'A' + 'a');
    headless::press_key(hwnd,
                        headless::Key{static_cast<unsigned int>(letter), scan_codes[letter - 'A'],
                                      false, released, released ? 0u : character, false, false});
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
