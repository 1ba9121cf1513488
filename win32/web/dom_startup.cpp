// The process entry of a Win32 program in the browser whose loop blocks, as
// WinMain's does: after static initialisation, call the program's WinMain
// as the Windows run-time start-up would. The main loop sleeps in
// SwapBuffers (Asyncify, dom_frame_wait.cpp), so main returns to the
// browser long before WinMain does, and its result would be lost; exit()
// with WinMain's result ends the program with that status instead (the
// page learns it through Module.onExit). It is the library win32_main,
// apart from the layer, so a program with its own main (a test runner)
// links the layer alone. The game's own browser entry is src/browser_main.cpp.
#include <windows.h>

#include <cstdlib>

namespace
{
// Its address is the module handle, as a Win32 program gets its image's.
const char module_image = 0;
} // namespace

int main()
{
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(const_cast<char *>(&module_image));
    std::exit(WinMain(instance, nullptr, const_cast<char *>(""), SW_SHOWDEFAULT));
}
