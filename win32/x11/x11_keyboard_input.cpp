// X key events to the input sink: the virtual-key code, scan code and
// extended-key flag of each key, and the character a press types.
#include "input_sink.h"
#include "x11_input.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace
{

struct KeysymToVk {
    KeySym keysym;
    unsigned int vk;
};

constexpr KeysymToVk keysym_table[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Clear, VK_CLEAR},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Pause, VK_PAUSE},
    {XK_Scroll_Lock, VK_SCROLL},
    {XK_Escape, VK_ESCAPE},
    {XK_Delete, VK_DELETE},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Print, VK_SNAPSHOT},
    {XK_Insert, VK_INSERT},
    {XK_Menu, VK_APPS},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_KP_Space, VK_SPACE},
    {XK_KP_Tab, VK_TAB},
    {XK_KP_Home, VK_HOME},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_End, VK_END},
    {XK_KP_Begin, VK_CLEAR},
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_ISO_Level3_Shift, VK_MENU},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_space, VK_SPACE},
    {XK_apostrophe, VK_OEM_7},
    {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},
    {XK_semicolon, VK_OEM_1},
    {XK_equal, VK_OEM_PLUS},
    {XK_bracketleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},
    {XK_grave, VK_OEM_3},
    {XK_less, VK_OEM_102},
};

// The PC scan code of a key that Win32 marks as extended (lParam bit 24),
// or 0 for any other key. X numbers these keys apart from the PC's codes,
// so their X key codes are no scan codes.
unsigned int extended_scan_code(KeySym keysym)
{
    switch (keysym) {
    case XK_Insert:
        return 0x52;
    case XK_Delete:
        return 0x53;
    case XK_Home:
        return 0x47;
    case XK_End:
        return 0x4F;
    case XK_Prior:
        return 0x49;
    case XK_Next:
        return 0x51;
    case XK_Left:
        return 0x4B;
    case XK_Up:
        return 0x48;
    case XK_Right:
        return 0x4D;
    case XK_Down:
        return 0x50;
    case XK_Control_R:
        return 0x1D;
    case XK_Alt_R:
    case XK_ISO_Level3_Shift:
        return 0x38;
    case XK_KP_Enter:
        return 0x1C;
    case XK_KP_Divide:
        return 0x35;
    case XK_Num_Lock:
        return 0x45;
    case XK_Print:
        return 0x37;
    case XK_Super_L:
        return 0x5B;
    case XK_Super_R:
        return 0x5C;
    case XK_Menu:
        return 0x5D;
    default:
        return 0;
    }
}

// The first half of an X auto-repeat pair: a press of the same key with the
// same time is already waiting. Only a server that cannot report repeats as
// presses alone sends such pairs; from any other, a release and a press in
// the same millisecond are two real key strokes (typed in a burst).
bool is_repeat_release(const X11Display &x, const XKeyEvent &release)
{
    if (x.detectable_auto_repeat)
        return false;
    Display *display = x.display;
    if (XEventsQueued(display, QueuedAfterReading) == 0)
        return false;
    XEvent next;
    XPeekEvent(display, &next);
    return next.type == KeyPress && next.xkey.keycode == release.keycode &&
           next.xkey.time == release.time;
}

} // namespace

unsigned int vk_from_keysym(KeySym keysym)
{
    if (keysym >= XK_a && keysym <= XK_z)
        return static_cast<unsigned int>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z)
        return static_cast<unsigned int>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9)
        return static_cast<unsigned int>('0' + (keysym - XK_0));
    if (keysym >= XK_F1 && keysym <= XK_F24)
        return static_cast<unsigned int>(VK_F1 + (keysym - XK_F1));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return static_cast<unsigned int>(VK_NUMPAD0 + (keysym - XK_KP_0));
    for (const KeysymToVk &entry : keysym_table) {
        if (entry.keysym == keysym)
            return entry.vk;
    }
    return 0;
}

unsigned int vk_from_key_event(const X11Display &x, XKeyEvent &event)
{
    // With Num Lock on, the keypad's second level holds the digits.
    if (x.numlock_mask != 0 && (event.state & x.numlock_mask) != 0) {
        KeySym shifted = XLookupKeysym(&event, 1);
        if ((shifted >= XK_KP_0 && shifted <= XK_KP_9) || shifted == XK_KP_Decimal)
            return vk_from_keysym(shifted);
    }
    return vk_from_keysym(XLookupKeysym(&event, 0));
}

namespace
{

// The character a key press types, from the keyboard state at the event;
// no_character when it types none (or more than one).
unsigned int character_typed_by(XKeyEvent &event)
{
    char text[8];
    KeySym keysym;
    if (XLookupString(&event, text, sizeof text, &keysym, nullptr) != 1)
        return no_character;
    return static_cast<unsigned char>(text[0]);
}

} // namespace

void translate_key_event(X11Display &x, Win32Window &window, XKeyEvent &event)
{
    const bool released = event.type == KeyRelease;
    if (released && is_repeat_release(x, event))
        return;
    const KeySym keysym = XLookupKeysym(&event, 0);
    // The other X key codes are scan codes + 8. The X state is the one
    // before this event, so a modifier key's own press does not show in it
    // yet.
    const unsigned int extended = extended_scan_code(keysym);
    report_key(window, KeyReport{.vk = vk_from_key_event(x, event),
                                 .scan_code = extended != 0 ? extended : (event.keycode & 0xFF) - 8,
                                 .extended = extended != 0,
                                 .released = released,
                                 .alt = (event.state & x.alt_mask) != 0,
                                 .control = (event.state & ControlMask) != 0,
                                 .character = released ? no_character : character_typed_by(event),
                                 .time = static_cast<DWORD>(event.time),
                                 .screen = POINT{event.x_root, event.y_root}});
}
