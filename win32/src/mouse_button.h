// The mouse buttons that have Win32 messages, as every backend names them
// to the input sink and the layer keeps them for each window.
#pragma once

enum class MouseButton { left, middle, right };

// A button's bit in a set of buttons.
constexpr unsigned int button_bit(MouseButton button)
{
    return 1u << static_cast<unsigned int>(button);
}
