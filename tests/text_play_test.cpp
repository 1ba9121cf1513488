// brimblewick-text fed from a pipe and from a file: every byte it writes, and
// its exit status. The path of the program is the first argument.
#include "console_text.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

const char *program_path = nullptr;

// A pipe, a file, or a pipe whose reading end is non-blocking (O_NONBLOCK,
// as a writer that shares the descriptor may leave it), which gets its
// bytes only once the program waits for them.
enum class Feed { pipe, file, nonblocking_pipe };

const char *feed_name(Feed feed)
{
    switch (feed) {
    case Feed::pipe:
        return ", from a pipe";
    case Feed::file:
        return ", from a file";
    case Feed::nonblocking_pipe:
        return ", from a non-blocking pipe";
    }
    return "";
}

struct Outcome {
    std::string output;
    int status;
};

void write_all(int fd, const std::string &bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // The program may end at Q before it reads the rest of its input.
        if (n < 0)
            return;
        done += static_cast<size_t>(n);
    }
}

// The state letter of process pid in /proc (R running, S sleeping, Z ended
// but not yet waited for), or 0 when it cannot be read.
char process_state(pid_t pid)
{
    std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE *file = std::fopen(path.c_str(), "r");
    if (!file)
        return 0;
    char line[512] = {};
    size_t n = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    // pid (name) state ...: the name may hold spaces and parentheses.
    std::string stat(line, n);
    size_t end = stat.rfind(')');
    return end != std::string::npos && end + 2 < stat.size() ? stat[end + 2] : 0;
}

// Starts the program with input on its standard input, through a pipe or from
// a file, and collects its standard output until it ends. Every descriptor is
// close-on-exec, so that the program holds no end of its own input pipe open.
Outcome run_text(const std::string &input, Feed feed)
{
    int in[2] = {-1, -1};
    int out[2];
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    char input_path[] = "/tmp/brimblewick-text-input-XXXXXX";
    if (feed != Feed::file) {
        EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
        if (feed == Feed::nonblocking_pipe) {
            EXPECT_EQ(fcntl(in[0], F_SETFL, fcntl(in[0], F_GETFL) | O_NONBLOCK), 0);
        }
    } else {
        int fd = mkstemp(input_path);
        write_all(fd, input);
        close(fd);
        in[0] = open(input_path, O_RDONLY | O_CLOEXEC);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    char *argv[] = {const_cast<char *>(program_path), nullptr};
    pid_t pid;
    EXPECT_EQ(posix_spawn(&pid, program_path, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);

    Outcome run;
    char chunk[4096];
    if (feed == Feed::nonblocking_pipe) {
        // The instructions and the first board come before the first read;
        // the keys are written once the program sleeps (waiting for them)
        // or has ended, so that its first read finds the pipe empty.
        const std::string before_keys = kInstructions + kFreshPicture;
        for (ssize_t n;
             run.output.size() < before_keys.size() && (n = read(out[0], chunk, sizeof chunk)) > 0;)
            run.output.append(chunk, static_cast<size_t>(n));
        while (process_state(pid) != 'S' && process_state(pid) != 'Z')
            sched_yield();
    }
    if (feed != Feed::file) {
        write_all(in[1], input);
        close(in[1]);
    } else {
        unlink(input_path);
    }

    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;)
        run.output.append(chunk, static_cast<size_t>(n));
    close(out[0]);
    waitpid(pid, &run.status, 0);
    return run;
}

const std::string kClearBoard = " -  -  -  - \n"
                                " -  -  -  - \n"
                                " -  -  -  - \n"
                                " -  -  -  - \n";

// After F alone: F, B, J, E and G unwrapped.
const std::string kBoardAfterF = " A  -  C  D \n"
                                 " -  -  -  H \n"
                                 " I  -  K  L \n"
                                 " M  N  O  P \n";

const std::string kWon = "Congratulations!! You won!\n";
const std::string kGameOver = "\nGame Over!\n";

struct Case {
    const char *name;
    std::string input;
    // Everything after the instructions and the first board.
    std::string expected;
};

const std::vector<Case> kCases = {
    {"no input at all", "", ""},
    {"a square", "F", "5\n" + kBoardAfterF},
    {"a lower-case square plays as upper case", "f", "5\n" + kBoardAfterF},
    {"the first and last squares play in lower case too", "ap",
     "0\n"
     " -  -  C  D \n"
     " -  F  G  H \n"
     " I  J  K  L \n"
     " M  N  O  P \n"
     "15\n"
     " -  -  C  D \n"
     " -  F  G  H \n"
     " I  J  K  - \n"
     " M  N  -  - \n"},
    {"line ends and spaces only separate keys", " F\n\r\tF\n",
     "5\n" + kBoardAfterF + "5\n" + kFreshPicture},
    {"q quits and the keys after it are left unread", "qF", kFreshPicture + kGameOver},
    {"r wraps the board again", "Fr", "5\n" + kBoardAfterF + "\n" + kFreshPicture},
    {"s shows the instructions again", "s", kInstructions + kFreshPicture},
    // Only a terminal hands Ctrl+D over as this byte; in a pipe or a file it
    // is a byte like any other, not the end of the input.
    {"an end-of-transmission byte is no command and ends nothing", "\004F",
     kIncorrectChoice + kFreshPicture + "5\n" + kBoardAfterF},
    {"keys that are no command", "t?1\xe9",
     kIncorrectChoice + kFreshPicture + kIncorrectChoice + kFreshPicture + kIncorrectChoice +
         kFreshPicture + kIncorrectChoice + kFreshPicture},
    {"clearing the board with moves is congratulated", "CELN",
     "2\n"
     " A  -  -  - \n"
     " E  F  -  H \n"
     " I  J  K  L \n"
     " M  N  O  P \n"
     "4\n"
     " -  -  -  - \n"
     " -  -  -  H \n"
     " -  J  K  L \n"
     " M  N  O  P \n"
     "11\n"
     " -  -  -  - \n"
     " -  -  -  - \n"
     " -  J  -  - \n"
     " M  N  O  - \n"
     "13\n" +
         kClearBoard + kWon},
    {"w clears the board and is congratulated once per win", "wsAA",
     kClearBoard + kWon + kInstructions + kClearBoard + "0\n" +
         " A  B  -  - \n"
         " E  -  -  - \n"
         " -  -  -  - \n"
         " -  -  -  - \n"
         "0\n" +
         kClearBoard + kWon},
    {"moves still work after a win, up to q", "WFQ",
     kClearBoard + kWon + "5\n" +
         " -  B  -  - \n"
         " E  F  G  - \n"
         " -  J  -  - \n"
         " -  -  -  - \n" +
         " -  B  -  - \n"
         " E  F  G  - \n"
         " -  J  -  - \n"
         " -  -  -  - \n" +
         kGameOver},
};

TEST(TextPlay, EveryByteAndTheExitStatus)
{
    for (Feed feed : {Feed::pipe, Feed::file, Feed::nonblocking_pipe}) {
        for (const Case &c : kCases) {
            SCOPED_TRACE(std::string(c.name) + feed_name(feed));
            Outcome run = run_text(c.input, feed);
            EXPECT_EQ(run.output, kInstructions + kFreshPicture + c.expected);
            ASSERT_TRUE(WIFEXITED(run.status));
            EXPECT_EQ(WEXITSTATUS(run.status), 0);
        }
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
    // A program that ends early closes its input; the test goes on.
    std::signal(SIGPIPE, SIG_IGN);
    return RUN_ALL_TESTS();
}
