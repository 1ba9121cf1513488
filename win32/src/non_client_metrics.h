// The window frame and caption the layer emulates around a client area. A
// backend's window is the client area; the frame around it, whoever draws
// it (a window manager, the page), is sized and placed by these fixed
// Win32-style metrics, so a 500 x 500 captioned window has a 494 x 462
// client area.
#pragma once

#include <windows.h>

// The frame at the left, right and bottom of a framed window.
constexpr int frame_width = 3;
// The caption band at the top of a captioned window, its top frame included.
constexpr int caption_height = 35;

struct NonClientMargins {
    int left;
    int top;
    int right;
    int bottom;
};

// Whether a window of this style has a caption bar, with its caption and
// close box, in its top margin.
constexpr bool has_caption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

constexpr NonClientMargins non_client_margins(DWORD style)
{
    const bool captioned = has_caption(style);
    const bool framed = (style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) != 0;
    if (captioned)
        return {frame_width, caption_height, frame_width, frame_width};
    if (framed)
        return {frame_width, frame_width, frame_width, frame_width};
    return {0, 0, 0, 0};
}
