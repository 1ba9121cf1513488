#include "child_process.h"

#include "wait.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace test_support
{

namespace
{

void drain(int fd, std::string &into)
{
    if (fd < 0)
        return;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return;
        into.append(buffer, static_cast<size_t>(n));
    }
}

// The test's environment with the entries of extra added or replaced.
std::vector<char *> environment_with(const std::vector<std::string> &extra)
{
    std::vector<char *> entries;
    for (char **e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string &x : extra)
            replaced = replaced || x.compare(0, name.size(), name) == 0;
        if (!replaced)
            entries.push_back(*e);
    }
    for (const std::string &x : extra)
        entries.push_back(const_cast<char *>(x.c_str()));
    entries.push_back(nullptr);
    return entries;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string> &argv,
                           const std::vector<std::string> &environment,
                           const std::vector<int> &closed_descriptors)
{
    int out[2], err[2];
    if (argv.empty() || pipe2(out, O_CLOEXEC) != 0)
        return;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]), close(out[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    for (int fd : closed_descriptors)
        posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    std::vector<char *> env = environment_with(environment);
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data()) == 0)
        pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    out_fd_ = out[0];
    err_fd_ = err[0];
    fcntl(out_fd_, F_SETFL, O_NONBLOCK);
    fcntl(err_fd_, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess()
{
    if (started() && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_fd_ >= 0)
        close(out_fd_);
    if (err_fd_ >= 0)
        close(err_fd_);
}

void ChildProcess::close_standard_output()
{
    if (out_fd_ >= 0)
        close(out_fd_);
    out_fd_ = -1;
}

void ChildProcess::collect_output()
{
    drain(out_fd_, out_);
    drain(err_fd_, err_);
}

bool ChildProcess::wait_for_exit(std::chrono::milliseconds timeout)
{
    if (!started())
        return false;
    wait_until(
        [&] {
            collect_output();
            if (exited_)
                return true;
            int status;
            if (waitpid(pid_, &status, WNOHANG) != pid_)
                return false;
            exited_ = true;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            return true;
        },
        timeout);
    collect_output();
    return exited_;
}

bool ChildProcess::wait_for_output(const std::string &text, std::chrono::milliseconds timeout)
{
    return wait_until(
        [&] {
            collect_output();
            return out_.find(text) != std::string::npos;
        },
        timeout);
}

} // namespace test_support
