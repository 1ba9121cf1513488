// DOM key events to WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN and WM_SYSKEYUP, and
// the characters they type, for TranslateMessage.
//
// The character a key types comes with its event (the browser knows the
// keyboard layout); it travels through the message queue with the key
// message, in the place the X layer keeps the keyboard state, so that
// TranslateMessage posts the character of the very press it translates.
#include "dom_input.h"
#include "key_messages.h"
#include "message_queue.h"

namespace
{

// Which scan codes are down, for the previous-key-state bit.
bool key_down[512];

// The virtual-key code of a DOM key code: browsers number keys with
// Win32's virtual-key codes; what they cannot name is 0.
unsigned int vk_from_dom_key_code(int key_code)
{
    return key_code > 0 && key_code < 0xFF ? static_cast<unsigned int>(key_code) : 0;
}

// The character a key message carries into the queue: what the key typed,
// as Control makes it (Control and a letter type its control character).
unsigned int typed_character(const DomEvent &event, unsigned int vk)
{
    const bool control = (event.modifiers & dom_control) != 0;
    if (control && vk >= 'A' && vk <= 'Z')
        return vk - 'A' + 1;
    if (control && event.character > 0x7F)
        return 0;
    return static_cast<unsigned int>(event.character) & 0xFF;
}

} // namespace

void forget_pressed_keys()
{
    for (bool &down : key_down)
        down = false;
}

void translate_dom_key_event(Win32Window &window, const DomEvent &event)
{
    const bool released = event.type == DomEvent::key_up;
    const unsigned int vk = vk_from_dom_key_code(event.key_code);
    if (vk == 0)
        return;
    // Whether the key was down before: from the presses seen here, so that
    // a key held while the page lost the keyboard reads as newly pressed,
    // as on X; a key without a scan code has only the browser's word.
    const unsigned int key = event.scan_code != 0
                                 ? static_cast<unsigned int>(event.scan_code + 256 * event.extended)
                                 : 0;
    const bool was_down = key != 0 ? key_down[key % 512] : event.repeat != 0;
    if (key != 0)
        key_down[key % 512] = !released;

    // The DOM's modifier state is the one after the event; Alt's own
    // release still counts as a key with Alt held, as on Win32.
    const bool alt = (event.modifiers & dom_alt) != 0 || vk == VK_MENU;
    const bool control = (event.modifiers & dom_control) != 0;
    const bool system = is_system_key(vk, alt, control);
    UINT message = key_message(released, system);
    LPARAM lparam = key_lparam(static_cast<unsigned int>(event.scan_code), event.extended != 0,
                               system && alt, released || was_down, released);
    MSG msg{handle_of(&window),
            message,
            vk,
            lparam,
            static_cast<DWORD>(event.time),
            {window.client_origin.x, window.client_origin.y}};
    post_input_message(msg, released ? 0 : typed_character(event, vk));
}

// The character a key press typed, which came with its message.
bool character_typed_by(const MSG &, unsigned int *character)
{
    *character = key_state_of_last_message();
    return *character != 0;
}
