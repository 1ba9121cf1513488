#include "window_table.h"

#include <cstdint>

namespace
{

Win32Window slots[max_windows];
int invalid_windows = 0;

// Handle bits: generation << 16 | (slot + 1). The generation is kept to 12
// bits so that device-context and rendering-context tags stay free.
constexpr uintptr_t generation_mask = 0x0FFF;
constexpr uintptr_t device_context_tag = 0x40000000;

Win32Window *slot_from_bits(uintptr_t bits)
{
    uintptr_t index = (bits & 0xFFFF) - 1;
    if (index >= max_windows)
        return nullptr;
    Win32Window *w = &slots[index];
    if (!w->in_use || w->generation != ((bits >> 16) & generation_mask))
        return nullptr;
    return w;
}

uintptr_t bits_of(const Win32Window *w)
{
    return (uintptr_t{w->generation} << 16) | static_cast<uintptr_t>(w - slots + 1);
}

} // namespace

Win32Window *allocate_window()
{
    for (Win32Window &w : slots) {
        if (!w.in_use) {
            unsigned short generation =
                static_cast<unsigned short>((w.generation + 1) & generation_mask);
            w = Win32Window{};
            w.generation = generation == 0 ? 1 : generation;
            w.in_use = true;
            return &w;
        }
    }
    return nullptr;
}

void release_window(Win32Window *window)
{
    validate_window(window);
    unsigned short generation = window->generation;
    *window = Win32Window{};
    window->generation = generation;
}

HWND handle_of(const Win32Window *window) { return reinterpret_cast<HWND>(bits_of(window)); }

HDC device_context_of(const Win32Window *window)
{
    return reinterpret_cast<HDC>(bits_of(window) | device_context_tag);
}

Win32Window *window_from_handle(HWND hwnd)
{
    uintptr_t bits = reinterpret_cast<uintptr_t>(hwnd);
    if ((bits & ~uintptr_t{0x0FFFFFFF}) != 0)
        return nullptr;
    return slot_from_bits(bits);
}

Win32Window *window_from_device_context(HDC hdc)
{
    uintptr_t bits = reinterpret_cast<uintptr_t>(hdc);
    if ((bits & ~uintptr_t{0x0FFFFFFF}) != device_context_tag)
        return nullptr;
    return slot_from_bits(bits & 0x0FFFFFFF);
}

#ifndef __EMSCRIPTEN__
Win32Window *window_from_x_window(Window x_window)
{
    if (x_window == None)
        return nullptr;
    for (Win32Window &w : slots) {
        if (w.in_use && (w.x_window == x_window || w.gl_window == x_window))
            return &w;
    }
    return nullptr;
}
#endif

Win32Window *window_slots() { return slots; }

void invalidate_window(Win32Window *window, bool erase)
{
    if (!window->invalid)
        ++invalid_windows;
    window->invalid = true;
    window->erase_background = window->erase_background || erase;
}

void validate_window(Win32Window *window)
{
    if (window->invalid)
        --invalid_windows;
    window->invalid = false;
    window->erase_background = false;
}

int invalid_window_count() { return invalid_windows; }
