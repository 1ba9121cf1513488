#include "key_input.h"

#include <cerrno>
#include <csignal>
#include <system_error>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace
{

// Ctrl+D: in non-canonical mode the terminal hands it over as a byte instead
// of ending the input, so it is taken as the end here.
constexpr char kEndOfTransmission = '\x04';

// The signals that end the program by default and can reach it while it
// waits for a key: Ctrl+C, Ctrl+\, the terminal closing, kill, and a reader
// of its output that went away.
constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGPIPE};

// The terminal's settings as the program found them and as it plays in.
// The signal handlers read these, so they are set before the handlers are
// installed and left alone until the handlers are gone.
struct termios original_settings;
struct termios play_settings;

struct sigaction previous_ending[sizeof kEndingSignals / sizeof kEndingSignals[0]];
struct sigaction previous_stop;

// Everything the handlers call is async-signal-safe.

// Puts the terminal back and lets the signal end the program as it would
// have without us: SA_RESETHAND has restored the default action, and the
// signal, blocked while this runs, arrives again as the handler returns.
void on_ending_signal(int signal)
{
    int saved_errno = errno;
    tcsetattr(STDIN_FILENO, TCSANOW, &original_settings);
    raise(signal);
    errno = saved_errno;
}

// Ctrl+Z: puts the terminal back for the shell, stops the way the default
// action would, and on being continued takes the terminal over again.
void on_stop_signal(int)
{
    int saved_errno = errno;
    tcsetattr(STDIN_FILENO, TCSANOW, &original_settings);

    struct sigaction ours;
    sigaction(SIGTSTP, nullptr, &ours);
    signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP); // the program stops here until SIGCONT
    sigaction(SIGTSTP, &ours, nullptr);

    tcsetattr(STDIN_FILENO, TCSANOW, &play_settings);
    errno = saved_errno;
}

// Catches signal with handler, unless whoever started the program chose to
// ignore it (nohup, for one): that choice is kept.
void catch_signal(int signal, void (*handler)(int), int flags, struct sigaction &previous)
{
    sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN)
        return;
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

void install_handlers()
{
    int i = 0;
    for (int signal : kEndingSignals)
        catch_signal(signal, on_ending_signal, SA_RESETHAND, previous_ending[i++]);
    catch_signal(SIGTSTP, on_stop_signal, SA_RESTART, previous_stop);
}

void remove_handlers()
{
    int i = 0;
    for (int signal : kEndingSignals)
        sigaction(signal, &previous_ending[i++], nullptr);
    sigaction(SIGTSTP, &previous_stop, nullptr);
}

} // namespace

key_input::key_input() : terminal(false)
{
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &original_settings) != 0)
        return;

    // Keys one at a time as they are pressed, not shown: the board shows
    // what they did. Signal keys and output processing stay as they were.
    play_settings = original_settings;
    play_settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    play_settings.c_cc[VMIN] = 1;
    play_settings.c_cc[VTIME] = 0;

    install_handlers();
    // TCSANOW rather than TCSAFLUSH: keys typed before the program was ready
    // are kept and played.
    if (tcsetattr(STDIN_FILENO, TCSANOW, &play_settings) != 0) {
        int error = errno;
        remove_handlers();
        throw std::system_error(error, std::generic_category(), "cannot set up the terminal");
    }
    terminal = true;
}

key_input::~key_input()
{
    if (!terminal)
        return;
    tcsetattr(STDIN_FILENO, TCSANOW, &original_settings);
    remove_handlers();
}

void key_input::wait_for_input()
{
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    // The read after it tells end of input, a hang-up and errors apart.
    while (poll(&input, 1, -1) < 0) {
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "cannot wait for the keys");
    }
}

bool key_input::next(char &key)
{
    for (;;) {
        ssize_t n = read(STDIN_FILENO, &key, 1);
        if (n == 1)
            return !(terminal && key == kEndOfTransmission);
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        // Standard input may be non-blocking (a pipe whose writer set
        // O_NONBLOCK, a terminal shared with a program that did): no key
        // yet, so wait for one. The descriptor's flags are shared with
        // other processes and stay as they are.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait_for_input();
            continue;
        }
        // A terminal that was hung up answers EIO: its player has gone.
        if (terminal && errno == EIO)
            return false;
        throw std::system_error(errno, std::generic_category(), "cannot read the keys");
    }
}
