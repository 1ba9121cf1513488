#include "standard_streams.h"

#include <cerrno>
#include <iostream>
#include <system_error>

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
