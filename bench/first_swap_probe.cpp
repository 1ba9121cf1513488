// Preloaded into a program (LD_PRELOAD) to time its start-up: wraps
// glXSwapBuffers and, after the swap numbered FIRST_SWAP_EXIT_AFTER (1 when
// unset) has reached the X server, writes the CLOCK_MONOTONIC time in
// nanoseconds as one line to descriptor FIRST_SWAP_REPORT_FD (when set) and
// ends the process at once with status 0.
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace
{

using SwapBuffers = void (*)(Display *, GLXDrawable);

long number_from_environment(const char *name, long fallback)
{
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atol(value) : fallback;
}

} // namespace

extern "C" void glXSwapBuffers(Display *display, GLXDrawable drawable)
{
    static SwapBuffers real = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static const long last_swap = number_from_environment("FIRST_SWAP_EXIT_AFTER", 1);
    static long swaps = 0;

    if (real == nullptr) {
        std::fprintf(stderr, "first_swap_probe: no glXSwapBuffers to wrap\n");
        _exit(3);
    }
    real(display, drawable);
    if (++swaps < last_swap)
        return;
    XSync(display, False);
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long fd = number_from_environment("FIRST_SWAP_REPORT_FD", -1);
    if (fd >= 0)
        dprintf(static_cast<int>(fd), "%lld\n",
                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    _exit(0);
}
