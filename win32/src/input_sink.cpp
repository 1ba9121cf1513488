// The input sink: reports from the backends to queued and sent messages.
#include "input_sink.h"

#include "key_messages.h"
#include "message_queue.h"
#include "mouse_buttons.h"

namespace
{

// Which keys are down (by scan code, extended keys apart), for the
// previous-key-state bit.
bool key_down[512];

WPARAM mouse_key_flags(const PointerReport &p)
{
    WPARAM flags = 0;
    flags |= p.left ? MK_LBUTTON : 0;
    flags |= p.middle ? MK_MBUTTON : 0;
    flags |= p.right ? MK_RBUTTON : 0;
    flags |= p.shift ? MK_SHIFT : 0;
    flags |= p.control ? MK_CONTROL : 0;
    return flags;
}

// Client coordinates, each as its low 16 bits.
LPARAM client_position(const PointerReport &p) { return MAKELPARAM(p.x, p.y); }

} // namespace

void report_button(Win32Window &w, MouseButton button, bool pressed, const PointerReport &p)
{
    const UINT message = button_message(w, button, pressed, p.time, p.x, p.y);
    if (message == 0)
        return;
    post_input_message(
        MSG{handle_of(&w), message, mouse_key_flags(p), client_position(p), p.time, p.screen});
}

void report_motion(Win32Window &w, const PointerReport &p)
{
    if (!in_client_area(w, p.x, p.y))
        return;
    post_mouse_move(
        MSG{handle_of(&w), WM_MOUSEMOVE, mouse_key_flags(p), client_position(p), p.time, p.screen});
}

void report_wheel(Win32Window &w, int delta, const PointerReport &p)
{
    if (delta == 0)
        return;
    // The wheel's position is on the screen, not in the client area.
    MSG msg{handle_of(&w),
            WM_MOUSEWHEEL,
            MAKEWPARAM(mouse_key_flags(p), static_cast<short>(delta)),
            MAKELPARAM(p.screen.x, p.screen.y),
            p.time,
            p.screen};
    post_input_message(msg);
}

void report_key(Win32Window &w, const KeyReport &k)
{
    const unsigned int key = k.scan_code != 0 ? (k.scan_code & 0xFF) + (k.extended ? 256 : 0) : 0;
    const bool was_down = key != 0 ? key_down[key] : k.repeat;
    if (key != 0)
        key_down[key] = !k.released;
    if (k.vk == 0)
        return;

    // Alt's own press and release count as keys with Alt held, and
    // Control's own press as one with Control held, as on Win32.
    const bool alt = k.alt || k.vk == VK_MENU;
    const bool control = k.control || (k.vk == VK_CONTROL && !k.released);
    const bool system = is_system_key(k.vk, alt, control);
    const LPARAM lparam =
        key_lparam(k.scan_code, k.extended, system && alt, k.released || was_down, k.released);
    MSG msg{handle_of(&w), key_message(k.released, system), k.vk, lparam, k.time, k.screen};
    post_input_message(msg, k.released ? no_character : k.character);
}

void report_focus_lost()
{
    for (bool &down : key_down)
        down = false;
}

void report_close_request(Win32Window &w)
{
    // As Win32 delivers the close box: WM_SYSCOMMAND SC_CLOSE, which the
    // default procedure turns into WM_CLOSE.
    MSG msg{handle_of(&w), WM_SYSCOMMAND, SC_CLOSE, 0, tick_count_ms(), {0, 0}};
    post_input_message(msg);
}

void report_client_size(Win32Window &w, int width, int height)
{
    if (width == w.client_width && height == w.client_height)
        return;
    w.client_width = width;
    w.client_height = height;
    SendMessageA(handle_of(&w), WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
}

void report_exposed(Win32Window &w) { invalidate_window(&w, true); }
