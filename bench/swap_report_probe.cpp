// Preloaded into a program (LD_PRELOAD) to watch its frames: wraps
// glXSwapBuffers and, each time a swap returns, writes one line
// "swap <CLOCK_MONOTONIC nanoseconds>" to descriptor SWAP_REPORT_FD
// (standard output when unset). Written with one write(2) each, so that
// the lines keep their order among the program's own lines on the same
// descriptor.
#include <GL/glx.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace
{

using SwapBuffers = void (*)(Display *, GLXDrawable);

int report_descriptor()
{
    const char *value = std::getenv("SWAP_REPORT_FD");
    return value != nullptr && *value != '\0' ? std::atoi(value) : 1;
}

} // namespace

extern "C" void glXSwapBuffers(Display *display, GLXDrawable drawable)
{
    static SwapBuffers real = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static const int fd = report_descriptor();

    if (real == nullptr) {
        std::fprintf(stderr, "swap_report_probe: no glXSwapBuffers to wrap\n");
        _exit(3);
    }
    real(display, drawable);
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[48];
    const int length =
        std::snprintf(line, sizeof line, "swap %lld\n",
                      static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (write(fd, line, static_cast<size_t>(length)) < 0) {
        // The reader is gone; the program goes on drawing.
    }
}
