# The Win32 layer's shared code (src/): every Win32 call of include/windows.h,
# with its checks and error codes, the handle, window, context and
# pixel-format tables, the message queue, the input sink and the frame
# pacing. It knows no window system: each backend's files define the hooks
# of src/window_system.h,
#   x11/       over Xlib and GLX (x11_*, glx_*), with posix/ for the clock,
#              the waiting and the process's start-up (win32_main);
#   headless/  no window system at all (headless_*), with posix/ too;
#   web/       the browser's DOM and WebGL (dom_*, webgl_*), added by the
#              browser build (web/CMakeLists.txt).
set(win32_shared_sources
    # window manager: classes, windows, message queue, default procedure,
    # the input sink and the Win32 side of input, the system's icons and cursors
    window_class.cpp
    window_table.cpp
    window.cpp
    message_queue.cpp
    peek_message.cpp
    message_dispatch.cpp
    default_window_proc.cpp
    input_sink.cpp
    key_messages.cpp
    mouse_buttons.cpp
    resources.cpp
    last_error.cpp
    # GDI: device contexts, stock objects, pixel formats and the choice among them
    device_context.cpp
    stock_objects.cpp
    pixel_format.cpp
    pixel_format_match.cpp
    # WGL: rendering contexts, SwapBuffers, the swap interval
    # (WGL_EXT_swap_control) and the frame pacing SwapBuffers follows
    wgl_context.cpp
    swap_buffers.cpp
    wgl_swap_control.cpp
    frame_pacer.cpp
)
list(TRANSFORM win32_shared_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/src/)
