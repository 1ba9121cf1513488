# The Win32 layer's portable files: the parts of its USER, GDI and WGL subset
# that know no window system. The X11 layer (CMakeLists.txt here) and the
# browser's (web/win32) each build them with their own files, which define
# the hooks the portable headers declare for a window system to fill in
# (system_window.h, window_system_events.h, window_background.h and
# character_typed_by in key_messages.h).
set(win32_portable_sources
    # window manager: classes, windows, message queue, default procedure,
    # the Win32 side of input, the system's icons and cursors
    window_class.cpp
    window_table.cpp
    window.cpp
    message_queue.cpp
    peek_message.cpp
    message_dispatch.cpp
    default_window_proc.cpp
    key_messages.cpp
    mouse_buttons.cpp
    resources.cpp
    last_error.cpp
    # GDI: device contexts, stock objects, choosing a pixel format
    device_context.cpp
    stock_objects.cpp
    pixel_format_match.cpp
    # WGL: the swap interval (WGL_EXT_swap_control) and the frame pacing
    # SwapBuffers follows
    wgl_swap_control.cpp
    frame_pacer.cpp
)
list(TRANSFORM win32_portable_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/src/)
