// Captures what a piece of code writes to standard output, at the level of
// file descriptor 1, so that bytes left unflushed in the stream are missed.
#ifndef BRIMBLEWICK_TESTS_STDOUT_CAPTURE_H
#define BRIMBLEWICK_TESTS_STDOUT_CAPTURE_H

#include <cstdio>
#include <iostream>
#include <string>

#include <unistd.h>

// Call once before anything is written to stdout (a namespace-scope
// initialiser does): stdout becomes fully buffered, so that a line the code
// under test does not flush stays in the buffer during the capture instead
// of reaching the descriptor at the newline.
inline int make_stdout_fully_buffered() { return std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16); }

// Runs action with file descriptor 1 pointed at a temporary file and returns
// the bytes that reached the descriptor by the time action returned.
template <class Action> std::string stdout_of(Action action)
{
    std::cout.flush();
    std::fflush(stdout);
    FILE *capture = std::tmpfile();
    const int saved = dup(STDOUT_FILENO);
    dup2(fileno(capture), STDOUT_FILENO);
    action();
    dup2(saved, STDOUT_FILENO);
    close(saved);

    std::string bytes;
    std::rewind(capture);
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, capture)) > 0;)
        bytes.append(chunk, n);
    std::fclose(capture);
    // What the code left unflushed goes out now, to the test's own output;
    // the caller's assertion on the bytes has already missed it.
    std::fflush(stdout);
    return bytes;
}

#endif
