// The process entry of a Win32 program on a POSIX system: after static
// initialisation, call the program's WinMain as the Windows run-time
// start-up would, and make its result the exit status. It is a library of
// its own (win32_main), linked only by programs whose entry is WinMain; the
// layer defines no main.
#include <windows.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

// The first byte of the executable's image, provided by the GNU linker: the
// module handle a Win32 program gets is its image base.
extern "C" char __executable_start;

namespace
{

// The command line after the program name, as one string: the arguments
// joined by spaces, each quoted when it holds a space or a tab.
char *command_line_after_program_name(int argc, char **argv)
{
    size_t length = 1;
    for (int i = 1; i < argc; ++i)
        length += std::strlen(argv[i]) + 3;
    char *line = static_cast<char *>(std::calloc(length, 1));
    if (line == nullptr)
        return const_cast<char *>("");
    for (int i = 1; i < argc; ++i) {
        bool quote = argv[i][0] == '\0' || std::strpbrk(argv[i], " \t") != nullptr;
        if (i > 1)
            std::strcat(line, " ");
        if (quote)
            std::strcat(line, "\"");
        std::strcat(line, argv[i]);
        if (quote)
            std::strcat(line, "\"");
    }
    return line;
}

} // namespace

int main(int argc, char **argv)
{
    // A Win32 program has no broken-pipe signal: writing to a closed pipe
    // fails with an error and the program carries on.
    std::signal(SIGPIPE, SIG_IGN);

    HINSTANCE instance = reinterpret_cast<HINSTANCE>(&__executable_start);
    // Held for the life of the process, as Windows holds a program's command
    // line: the static keeps it reachable, so no leak checker counts it.
    static char *command_line = command_line_after_program_name(argc, argv);
    return WinMain(instance, nullptr, command_line, SW_SHOWDEFAULT);
}
