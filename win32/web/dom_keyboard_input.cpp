// DOM key events to the input sink. The browser knows the keyboard layout,
// so the character a key types comes with its event.
#include "dom_input.h"
#include "input_sink.h"

namespace
{

// The virtual-key code of a DOM key code: browsers number keys with
// Win32's virtual-key codes; what they cannot name is 0.
unsigned int vk_from_dom_key_code(int key_code)
{
    return key_code > 0 && key_code < 0xFF ? static_cast<unsigned int>(key_code) : 0;
}

// What a key typed, as Control makes it (Control and a letter type its
// control character), or no_character.
unsigned int typed_character(const DomEvent &event, unsigned int vk)
{
    const bool control = (event.modifiers & dom_control) != 0;
    if (control && vk >= 'A' && vk <= 'Z')
        return vk - 'A' + 1;
    if (event.character == 0 || (control && event.character > 0x7F))
        return no_character;
    return static_cast<unsigned int>(event.character) & 0xFF;
}

} // namespace

void translate_dom_key_event(Win32Window &window, const DomEvent &event)
{
    const unsigned int vk = vk_from_dom_key_code(event.key_code);
    const bool released = event.type == DomEvent::key_up;
    // The DOM's modifier state is the one after the event.
    report_key(window, KeyReport{.vk = vk,
                                 .scan_code = static_cast<unsigned int>(event.scan_code),
                                 .extended = event.extended != 0,
                                 .released = released,
                                 .alt = (event.modifiers & dom_alt) != 0,
                                 .control = (event.modifiers & dom_control) != 0,
                                 .repeat = event.repeat != 0,
                                 .character = released ? no_character : typed_character(event, vk),
                                 .time = static_cast<DWORD>(event.time),
                                 .screen = window.client_origin});
}
