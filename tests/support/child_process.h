// A program a test starts and watches: its standard output and error are
// collected, its exit awaited with a deadline, and it is killed if the test
// ends first.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace test_support
{

class ChildProcess
{
  public:
    // Starts argv[0] (a path, or a name looked up on PATH) with the test's
    // environment plus the given "NAME=value" entries, which win over the
    // test's own, and without the listed standard descriptors (0, 1, 2)
    // open. started() is false if it could not be run.
    explicit ChildProcess(const std::vector<std::string> &argv,
                          const std::vector<std::string> &environment = {},
                          const std::vector<int> &closed_descriptors = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Waits for the program to end; false if it is still running at the
    // deadline. Output keeps being collected meanwhile.
    bool wait_for_exit(std::chrono::milliseconds timeout);
    bool exited() const { return exited_; }
    // The exit status if it exited normally, or -signal if a signal ended it.
    int exit_status() const { return status_; }

    // Reads what has arrived so far without waiting.
    void collect_output();
    const std::string &standard_output() const { return out_; }
    const std::string &standard_error() const { return err_; }
    // Stops reading standard output: the program's further writes to it
    // meet a pipe with no reader.
    void close_standard_output();
    // Waits until standard output contains text; false on timeout.
    bool wait_for_output(const std::string &text, std::chrono::milliseconds timeout);

  private:
    pid_t pid_ = -1;
    int out_fd_ = -1;
    int err_fd_ = -1;
    bool exited_ = false;
    int status_ = 0;
    std::string out_;
    std::string err_;
};

} // namespace test_support
