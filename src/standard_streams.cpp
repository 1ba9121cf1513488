#include "standard_streams.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace
{

// Descriptors 0, 1 and 2 that the program was started without (a shell's
// >&-, a launcher) are opened on /dev/null, as core utilities do, so that no
// file opened later takes the place of a standard stream. Standard input then
// reads as empty, and the output streams swallow what they get.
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

// NOTE: run from the executable's pre-initialisation array, before any
// static initialiser of the program or its libraries.
__attribute__((section(".preinit_array"), used)) void (*const open_standard_descriptors)(
    int, char **, char **) = open_missing_standard_descriptors;

} // namespace

void check_standard_output()
{
    if (std::cout.good())
        return;
    // Every line is flushed as it ends, so the stream went bad in the write
    // that failed, and nothing has been written or called since to change
    // errno: a bad stream writes nothing more.
    const int error = errno != 0 ? errno : EIO;
    throw std::system_error(error, std::generic_category(), "cannot write to standard output");
}
