// One run of the real game program, driven from outside as a player would:
// it is started as its own process, found on the X display by its caption,
// clicked and typed at through XTest, looked at through XGetImage, and its
// standard output and exit status are read back.
#ifndef BRIMBLEWICK_TESTS_E2E_GAME_SESSION_H
#define BRIMBLEWICK_TESTS_E2E_GAME_SESSION_H

#include "child_process.h"
#include "colour.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// How to run the game: the command (BRIMBLEWICK_COMMAND, words separated by
// spaces, or the built program) and where its client area lies inside the X
// window that carries its caption (BRIMBLEWICK_CLIENT_OFFSET, "x,y"; 0,0
// when the X window is the client area).
struct GameCommand {
    std::vector<std::string> argv;
    int client_x = 0;
    int client_y = 0;
    // Whether the command came from BRIMBLEWICK_COMMAND (the Windows build
    // under Wine, in the windows tests) rather than being the built program.
    bool from_command_variable = false;
    static GameCommand from_environment(const std::string &default_program);
};

class GameSession
{
  public:
    // Starts the game with the given extra environment ("NAME=value"), and
    // without the listed standard descriptors (0, 1, 2) open.
    explicit GameSession(const GameCommand &command, std::vector<std::string> environment = {},
                         std::vector<int> closed_descriptors = {});
    ~GameSession();
    GameSession(const GameSession &) = delete;
    GameSession &operator=(const GameSession &) = delete;

    // Waits for the window with the game's caption to be on screen.
    bool wait_for_window();

    // Presses and releases the left button at a client-area pixel, with the
    // modifier keysyms held.
    void click(int x, int y, std::vector<unsigned long> held = {});

    // Moves the pointer to a client-area pixel (outside the client area
    // too), and presses or releases a button there.
    void move_pointer(int x, int y);
    void press_button(unsigned int button);
    void release_button(unsigned int button);

    // Presses and releases the key of keysym, with the modifier keysyms held.
    void press_key(unsigned long keysym, std::vector<unsigned long> held = {});

    // Presses and releases each key in turn, as fast as the server takes them.
    void press_keys(const std::vector<unsigned long> &keysyms);

    // Moves the game's window to (x, y) on the screen, as a player or a
    // window manager may (XMoveWindow), and waits until it is there.
    bool move_window(int x, int y);

    // Destroys the game's window, as another program may (XDestroyWindow).
    void destroy_window();

    // Asks the window to close, as a window manager's close box does.
    void request_close();

    // Breaks the game's connection to the display from the server's side.
    void kill_connection();

    // Waits until the window has been drawn count more times, so that the
    // input sent before has been handled and shown: a frame follows every
    // drain of the game's messages.
    bool wait_for_frames(int count = 2);

    // The colour on screen at a client-area pixel.
    test_support::Rgb pixel(int x, int y);

    // Standard output so far, CR LF turned into LF.
    const std::string &output();

    // Stops reading standard output: the game's further writes meet a
    // closed pipe.
    void close_output();

    // What the game wrote to standard error so far.
    const std::string &errors();

    // Polls until condition holds or the deadline passes.
    bool wait_until(const std::function<bool()> &condition,
                    std::chrono::milliseconds deadline = std::chrono::seconds(20));

    // Waits for the process to end: its exit status, or nothing if it was
    // killed by a signal or is still running at the deadline (it is then
    // killed).
    std::optional<int> wait_for_exit(std::chrono::milliseconds deadline = std::chrono::seconds(20));

  private:
    GameCommand command_;
    test_support::ChildProcess process_;
    std::string out_; // standard output with CR LF turned into LF
    // Xlib's Display and Window, kept out of this header: its macros would
    // clash with the test framework's names.
    struct _XDisplay *display_ = nullptr;
    unsigned long window_ = 0;
    unsigned long damage_ = 0; // reports every drawing into the window
    int damage_event_base_ = 0;
};

#endif
