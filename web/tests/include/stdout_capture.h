// Captures what a piece of code writes to standard output, for the front
// end's tests in the browser. There are no file descriptors to redirect
// there, so the capture sits in std::cout's stream buffer instead: it keeps
// only what the code flushed (std::endl, std::flush), and, as the desktop
// capture does, misses bytes left unflushed. Output through C's stdio is
// not captured; the game writes through std::cout alone.
#ifndef BRIMBLEWICK_WEB_TESTS_STDOUT_CAPTURE_H
#define BRIMBLEWICK_WEB_TESTS_STDOUT_CAPTURE_H

#include <iostream>
#include <streambuf>
#include <string>

// Nothing to set up in the browser; kept so that the tests read the same.
inline int make_stdout_fully_buffered() { return 0; }

namespace stdout_capture_detail
{

// Holds what is written until a flush, then adds it to the capture.
class FlushedBytes : public std::streambuf
{
  public:
    std::string flushed;
    std::string pending;

  protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            pending.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char *s, std::streamsize n) override
    {
        pending.append(s, static_cast<size_t>(n));
        return n;
    }
    int sync() override
    {
        flushed += pending;
        pending.clear();
        return 0;
    }
};

} // namespace stdout_capture_detail

// Runs action with std::cout captured and returns the bytes it flushed by
// the time action returned.
template <class Action> std::string stdout_of(Action action)
{
    std::cout.flush();
    stdout_capture_detail::FlushedBytes capture;
    std::streambuf *saved = std::cout.rdbuf(&capture);
    action();
    std::cout.rdbuf(saved);
    // What the code left unflushed goes out now, to the test's own output;
    // the caller's assertion on the bytes has already missed it.
    std::cout << capture.pending << std::flush;
    return capture.flushed;
}

#endif
