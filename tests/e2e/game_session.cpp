#include "game_session.h"

#include "x_test_support.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace ts = test_support;

namespace
{

const char kCaption[] = "Brimblewick";

std::vector<std::string> split_words(const std::string &text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Keeps the tests going when a game process has gone and its window with it.
int ignore_x_error(Display *, XErrorEvent *) { return 0; }

// The sessions alive, which may overlap (a new one made before the last one
// goes): the first puts in ignore_x_error, the last puts back the handler
// it found.
int sessions_alive = 0;
XErrorHandler handler_before_sessions = nullptr;

} // namespace

GameCommand GameCommand::from_environment(const std::string &default_program)
{
    GameCommand command;
    const char *words = std::getenv("BRIMBLEWICK_COMMAND");
    command.from_command_variable = words && *words;
    command.argv = command.from_command_variable ? split_words(words)
                                                 : std::vector<std::string>{default_program};
    if (const char *offset = std::getenv("BRIMBLEWICK_CLIENT_OFFSET"))
        std::sscanf(offset, "%d,%d", &command.client_x, &command.client_y);
    return command;
}

GameSession::GameSession(const GameCommand &command, std::vector<std::string> environment,
                         std::vector<int> closed_descriptors)
    : command_(command), process_(command.argv, environment, closed_descriptors)
{
    if (sessions_alive++ == 0)
        handler_before_sessions = XSetErrorHandler(ignore_x_error);
    display_ = XOpenDisplay(nullptr);
}

GameSession::~GameSession()
{
    if (display_) {
        if (damage_)
            XDamageDestroy(display_, damage_);
        // Errors about the game's window that are still on their way.
        XSync(display_, False);
        XCloseDisplay(display_);
    }
    if (--sessions_alive == 0)
        XSetErrorHandler(handler_before_sessions);
}

bool GameSession::wait_until(const std::function<bool()> &condition,
                             std::chrono::milliseconds deadline)
{
    return ts::wait_until(
        [&] {
            process_.collect_output();
            return condition();
        },
        deadline);
}

bool GameSession::wait_for_window()
{
    if (!display_)
        return false;
    window_ = ts::wait_for_window(display_, kCaption, std::chrono::seconds(30));
    if (window_ == None)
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

void GameSession::click(int x, int y, std::vector<unsigned long> held)
{
    ts::move_pointer(display_, window_, command_.client_x + x, command_.client_y + y);
    for (unsigned long modifier : held)
        ts::key_down(display_, modifier);
    ts::press_button(display_, 1);
    ts::release_button(display_, 1);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        ts::key_up(display_, *it);
    XSync(display_, False);
}

void GameSession::move_pointer(int x, int y)
{
    ts::move_pointer(display_, window_, command_.client_x + x, command_.client_y + y);
    XSync(display_, False);
}

void GameSession::press_button(unsigned int button)
{
    ts::press_button(display_, button);
    XSync(display_, False);
}

void GameSession::release_button(unsigned int button)
{
    ts::release_button(display_, button);
    XSync(display_, False);
}

void GameSession::press_keys(const std::vector<unsigned long> &keysyms)
{
    ts::move_pointer(display_, window_, command_.client_x + 200, command_.client_y + 200);
    // No round trip between the keys: they reach the game in one burst.
    for (unsigned long keysym : keysyms) {
        const unsigned int code = XKeysymToKeycode(display_, keysym);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
    }
    XSync(display_, False);
}

bool GameSession::move_window(int x, int y)
{
    XMoveWindow(display_, window_, x, y);
    XSync(display_, False);
    return ts::wait_until([&] {
        int root_x = -1, root_y = -1;
        Window child;
        XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &root_x,
                              &root_y, &child);
        return root_x == x && root_y == y;
    });
}

void GameSession::destroy_window()
{
    XDestroyWindow(display_, window_);
    XSync(display_, False);
}

void GameSession::press_key(unsigned long keysym, std::vector<unsigned long> held)
{
    // Without a window manager the keyboard focus may follow the pointer,
    // so the pointer goes into the window first.
    ts::move_pointer(display_, window_, command_.client_x + 200, command_.client_y + 200);
    ts::tap_key(display_, keysym, held);
    XSync(display_, False);
}

void GameSession::request_close()
{
    ts::send_close_request(display_, window_);
    XSync(display_, False);
}

void GameSession::kill_connection()
{
    XKillClient(display_, window_);
    XSync(display_, False);
}

ts::Rgb GameSession::pixel(int x, int y)
{
    return ts::read_pixel(display_, window_, command_.client_x + x, command_.client_y + y);
}

const std::string &GameSession::output()
{
    process_.collect_output();
    const std::string &raw = process_.standard_output();
    out_.clear();
    for (char c : raw)
        if (c != '\r')
            out_.push_back(c);
    return out_;
}

void GameSession::close_output() { process_.close_standard_output(); }

const std::string &GameSession::errors()
{
    process_.collect_output();
    return process_.standard_error();
}

std::optional<int> GameSession::wait_for_exit(std::chrono::milliseconds deadline)
{
    if (!process_.wait_for_exit(deadline) || process_.exit_status() < 0)
        return std::nullopt;
    return process_.exit_status();
}
