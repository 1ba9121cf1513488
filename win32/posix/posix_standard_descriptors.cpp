// Descriptors 0, 1 and 2 that a program was started without (a launcher or a
// shell's >&-) are opened on /dev/null, as daemons and core utilities do:
// otherwise the first file or socket opened, the X connection say, would take
// the place of standard output, and what the program writes there would go
// into it. Standard input then reads as empty, and the output streams swallow
// what they get. Built into both of the game's programs (win32_main and
// brimblewick-text); it has no interface of its own.
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace
{

void open_missing_standard_descriptors(int, char **, char **)
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free descriptor is fd itself, those below being open.
        if (open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) != fd)
            _exit(EXIT_FAILURE);
    }
}

// NOTE: run from the executable's pre-initialisation array, before the
// shared libraries' and the program's own static initialisers, any of which
// may open files.
__attribute__((section(".preinit_array"), used)) void (*const open_standard_descriptors)(
    int, char **, char **) = open_missing_standard_descriptors;

} // namespace
