#include "game_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

namespace
{

using Clock = std::chrono::steady_clock;

const char kCaption[] = "Brimblewick";

std::vector<std::string> split_words(const std::string &text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool has_caption(Display *display, Window w)
{
    char *name = nullptr;
    bool match = XFetchName(display, w, &name) && name && std::strcmp(name, kCaption) == 0;
    if (name)
        XFree(name);
    return match;
}

// Searches the window tree below parent, breadth first, for a viewable
// window with the game's caption.
Window find_captioned(Display *display, Window parent, int depth)
{
    Window root_return, parent_return, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root_return, &parent_return, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && has_caption(display, children[i]))
            found = children[i];
    }
    for (unsigned int i = 0; i < count && !found && depth > 0; ++i)
        found = find_captioned(display, children[i], depth - 1);
    if (children)
        XFree(children);
    return found;
}

// Keeps the tests alive when a game process has gone and its window with it.
int ignore_x_error(Display *, XErrorEvent *) { return 0; }

} // namespace

bool Rgb::near(const Rgb &other, int tolerance) const
{
    return std::abs(r - other.r) <= tolerance && std::abs(g - other.g) <= tolerance &&
           std::abs(b - other.b) <= tolerance;
}

std::string to_string(const Rgb &c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

GameCommand GameCommand::from_environment(const std::string &default_program)
{
    GameCommand command;
    const char *words = std::getenv("BRIMBLEWICK_COMMAND");
    command.argv = words && *words ? split_words(words) : std::vector<std::string>{default_program};
    if (const char *offset = std::getenv("BRIMBLEWICK_CLIENT_OFFSET"))
        std::sscanf(offset, "%d,%d", &command.client_x, &command.client_y);
    return command;
}

GameSession::GameSession(const GameCommand &command, std::vector<std::string> environment)
    : command_(command)
{
    XSetErrorHandler(ignore_x_error);
    display_ = XOpenDisplay(nullptr);

    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        close(err[0]);
        close(err[1]);
        for (const std::string &assignment : environment)
            putenv(const_cast<char *>(assignment.c_str()));
        std::vector<char *> argv;
        for (const std::string &word : command_.argv)
            argv.push_back(const_cast<char *>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        std::perror(argv[0]);
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    out_fd_ = out[0];
    err_fd_ = err[0];
    fcntl(out_fd_, F_SETFL, O_NONBLOCK);
    fcntl(err_fd_, F_SETFL, O_NONBLOCK);
}

GameSession::~GameSession()
{
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_fd_ >= 0)
        close(out_fd_);
    if (err_fd_ >= 0)
        close(err_fd_);
    if (display_) {
        if (damage_)
            XDamageDestroy(display_, damage_);
        XCloseDisplay(display_);
    }
}

bool GameSession::wait_until(const std::function<bool()> &condition,
                             std::chrono::milliseconds deadline)
{
    const auto end = Clock::now() + deadline;
    for (;;) {
        read_pipes();
        if (condition())
            return true;
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool GameSession::wait_for_window()
{
    if (!display_)
        return false;
    if (!wait_until([this] {
            window_ = find_captioned(display_, DefaultRootWindow(display_), 2);
            return window_ != 0;
        }))
        return false;
    int error_base;
    if (XDamageQueryExtension(display_, &damage_event_base_, &error_base))
        damage_ = XDamageCreate(display_, window_, XDamageReportRawRectangles);
    return true;
}

bool GameSession::wait_for_frames(int count)
{
    // Everything sent so far has reached the server, and so the game's
    // event queue, before the drawing that is counted.
    XSync(display_, False);
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
    }
    int frames = 0;
    return wait_until([&] {
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == damage_event_base_ + XDamageNotify &&
                !reinterpret_cast<XDamageNotifyEvent &>(event).more)
                ++frames;
        }
        return frames >= count;
    });
}

void GameSession::root_position(int x, int y, int *root_x, int *root_y)
{
    Window child;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), command_.client_x + x,
                          command_.client_y + y, root_x, root_y, &child);
}

void GameSession::hold(const std::vector<unsigned long> &modifiers, bool down)
{
    for (unsigned long modifier : modifiers)
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, modifier), down, CurrentTime);
}

void GameSession::click(int x, int y, std::vector<unsigned long> held)
{
    int root_x, root_y;
    root_position(x, y, &root_x, &root_y);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x, root_y, CurrentTime);
    hold(held, true);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    hold(held, false);
    XSync(display_, False);
}

void GameSession::press_key(unsigned long keysym, std::vector<unsigned long> held)
{
    // Without a window manager the keyboard focus follows the pointer, so
    // the pointer goes into the window first.
    int root_x, root_y;
    root_position(200, 200, &root_x, &root_y);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x, root_y, CurrentTime);
    hold(held, true);
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    hold(held, false);
    XSync(display_, False);
}

void GameSession::request_close()
{
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window_, False, NoEventMask, &event);
    XSync(display_, False);
}

void GameSession::kill_connection()
{
    XKillClient(display_, window_);
    XSync(display_, False);
}

Rgb GameSession::pixel(int x, int y)
{
    int root_x, root_y;
    root_position(x, y, &root_x, &root_y);
    XImage *image =
        XGetImage(display_, DefaultRootWindow(display_), root_x, root_y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return {-1, -1, -1};
    const unsigned long value = XGetPixel(image, 0, 0);
    auto channel = [value](unsigned long mask) {
        return static_cast<int>((value & mask) >> __builtin_ctzl(mask));
    };
    Rgb c = {channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask)};
    XDestroyImage(image);
    return c;
}

void GameSession::read_pipes()
{
    char chunk[4096];
    for (ssize_t n; out_fd_ >= 0 && (n = read(out_fd_, chunk, sizeof chunk)) > 0;)
        for (ssize_t i = 0; i < n; ++i)
            if (chunk[i] != '\r')
                out_.push_back(chunk[i]);
    for (ssize_t n; err_fd_ >= 0 && (n = read(err_fd_, chunk, sizeof chunk)) > 0;)
        err_.append(chunk, static_cast<size_t>(n));
}

const std::string &GameSession::output()
{
    read_pipes();
    return out_;
}

void GameSession::close_output()
{
    close(out_fd_);
    out_fd_ = -1;
}

const std::string &GameSession::errors()
{
    read_pipes();
    return err_;
}

std::optional<int> GameSession::wait_for_exit(std::chrono::milliseconds deadline)
{
    if (pid_ <= 0)
        return std::nullopt;
    int status = 0;
    wait_until(
        [&] {
            if (!exited_ && waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                if (WIFEXITED(status))
                    status_ = WEXITSTATUS(status);
                else if (WIFSIGNALED(status))
                    err_ += "[killed by signal " + std::to_string(WTERMSIG(status)) + "]";
            }
            return exited_;
        },
        deadline);
    read_pipes();
    return status_;
}
