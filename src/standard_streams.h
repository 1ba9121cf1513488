// brimblewick-text's standard output, which is its whole interface, is
// checked: a write that failed ends the game. (Descriptors 0, 1 and 2 that it
// was started without are opened on /dev/null before anything else runs, by
// the standard_descriptors object it links.)
#ifndef BRIMBLEWICK_STANDARD_STREAMS_H
#define BRIMBLEWICK_STANDARD_STREAMS_H

// Throws std::system_error, with the error of the failed write, once
// writing to standard output has failed (a full disk, a pipe whose reader
// has gone while SIGPIPE is ignored).
void check_standard_output();

#endif
