// brimblewick-text's command line: --help and --version answer on standard
// output and exit 0, anything else is misuse (the usage on standard error,
// exit status 2), and none of them waits for keys, needs a terminal or minds
// a closed standard output. The path of the program is the first argument.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

const char *program_path = nullptr;

struct Outcome {
    std::string output;
    std::string errors;
    int status = -1;
};

std::string read_all(int fd)
{
    std::string bytes;
    char chunk[4096];
    for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, static_cast<size_t>(n));
    return bytes;
}

// Runs the program with arguments, standard input an empty pipe (a program
// that wrongly started a game would show its board and end there), and
// standard output collected or closed.
Outcome run_text(const std::vector<std::string> &arguments, bool stdout_closed = false)
{
    int in[2], out[2], err[2];
    EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    if (stdout_closed)
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    else
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

    std::vector<char *> argv{const_cast<char *>(program_path)};
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    EXPECT_EQ(posix_spawn(&pid, program_path, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(in[1]);
    close(out[1]);
    close(err[1]);

    Outcome run;
    run.output = read_all(out[0]);
    run.errors = read_all(err[0]);
    close(out[0]);
    close(err[0]);
    waitpid(pid, &run.status, 0);
    return run;
}

int exit_code(const Outcome &run)
{
    return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : 128 + WTERMSIG(run.status);
}

const std::string kUsageStart = "Usage: brimblewick-text [--help | --version]\n";

TEST(TextOptions, HelpGoesToStandardOutput)
{
    Outcome run = run_text({"--help"});
    EXPECT_EQ(exit_code(run), 0);
    EXPECT_EQ(run.output.rfind(kUsageStart, 0), 0u) << run.output;
    for (const char *part : {"A to P", "Exit status"})
        EXPECT_NE(run.output.find(part), std::string::npos) << part;
    EXPECT_EQ(run.errors, "");
}

TEST(TextOptions, VersionNamesTheProgramAndTheProjectVersion)
{
    Outcome run = run_text({"--version"});
    EXPECT_EQ(exit_code(run), 0);
    EXPECT_EQ(run.output, "brimblewick-text " BRIMBLEWICK_VERSION "\n");
    EXPECT_EQ(run.errors, "");
}

TEST(TextOptions, AnythingElseIsMisuse)
{
    const std::vector<std::vector<std::string>> cases = {
        {"-h"},
        {"--helpme"},
        {"--"},
        {"-"},
        {"F"},
        {""},
        {"--help", "--version"},
        {"--version", "x"},
    };
    for (const std::vector<std::string> &arguments : cases) {
        SCOPED_TRACE(arguments[0] + (arguments.size() > 1 ? " " + arguments[1] : ""));
        Outcome run = run_text(arguments);
        EXPECT_EQ(exit_code(run), 2);
        EXPECT_EQ(run.output, "") << "misuse must not start a game";
        EXPECT_EQ(
            run.errors.rfind("brimblewick-text: unexpected argument '" + arguments[0] + "'\n", 0),
            0u)
            << run.errors;
        EXPECT_NE(run.errors.find(kUsageStart), std::string::npos);
    }
}

TEST(TextOptions, AnswersWithStandardOutputClosed)
{
    for (const char *option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        Outcome run = run_text({option}, true);
        EXPECT_EQ(exit_code(run), 0);
        EXPECT_EQ(run.errors, "");
    }
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the cases needs no program.
    if (argc != 2 && !GTEST_FLAG_GET(list_tests)) {
        std::fprintf(stderr, "usage: %s PATH-OF-BRIMBLEWICK-TEXT\n", argv[0]);
        return 2;
    }
    program_path = argv[1];
    return RUN_ALL_TESTS();
}
