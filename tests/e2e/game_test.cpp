// The real game, played as a person would: clicks and keys through XTest,
// the screen read back, the trace on standard output and the exit status.
#include "game_frame.h"
#include "game_session.h"

#include <gtest/gtest.h>

// After the test framework, whose names Xlib's macros would clash with.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <string>
#include <vector>

#include <unistd.h>

#ifndef BRIMBLEWICK_PROGRAM
#error "BRIMBLEWICK_PROGRAM names the game program to run"
#endif

namespace
{

using test_support::ClientPixel;
using test_support::square_centre;

// How far a cell's colour on screen may be from the one drawn.
constexpr int kTolerance = 3;

class Game : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        session_ = std::make_unique<GameSession>(command());
        ASSERT_TRUE(session_->wait_for_window())
            << "no window \"Brimblewick\" appeared; stderr: " << session_->errors();
    }

    static GameCommand command() { return GameCommand::from_environment(BRIMBLEWICK_PROGRAM); }

    GameSession &game() { return *session_; }

    void click_square(char letter)
    {
        const ClientPixel p = square_centre(letter);
        game().click(p.x, p.y);
    }

    test_support::Rgb square_colour(char letter)
    {
        const ClientPixel p = square_centre(letter);
        return game().pixel(p.x, p.y);
    }

    // Waits until every cell shows the colour the unwrapped letters give it.
    void expect_board(const std::string &unwrapped)
    {
        auto matches = [&] {
            for (char letter = 'A'; letter <= 'P'; ++letter) {
                const bool brown = unwrapped.find(letter) != std::string::npos;
                if (!near(square_colour(letter),
                          brown ? test_support::unwrapped_brown : test_support::wrapped_grey,
                          kTolerance))
                    return false;
            }
            return true;
        };
        if (game().wait_until(matches))
            return;
        for (char letter = 'A'; letter <= 'P'; ++letter)
            ADD_FAILURE() << "square " << letter << " shows " << square_colour(letter)
                          << "; unwrapped should be \"" << unwrapped << "\"";
    }

    void expect_output(const std::string &expected)
    {
        game().wait_until([&] { return game().output().size() >= expected.size(); });
        EXPECT_EQ(game().output(), expected);
    }

    void play_clicks_and_r();

    void quit_with_q()
    {
        game().press_key(XK_q);
        EXPECT_EQ(game().wait_for_exit(), 0);
    }

    // Plays two moves and quits in a game started without the given
    // standard descriptors (a shell's >&-, a launcher), after ending the
    // first game so that the window found by its caption is the new one's.
    void play_and_quit_started_without(std::vector<int> closed)
    {
        quit_with_q();
        session_ = std::make_unique<GameSession>(command(), std::vector<std::string>{}, closed);
        ASSERT_TRUE(game().wait_for_window());
        click_square('F');
        expect_board("BEFGJ");
        click_square('F');
        expect_board("");
        quit_with_q();
    }

    std::unique_ptr<GameSession> session_;
};

TEST_F(Game, OpensWithEverySquareWrapped)
{
    expect_board("");
    EXPECT_EQ(game().output(), "");
    quit_with_q();
}

TEST_F(Game, ClicksPlaySquaresAndRWrapsTheBarAgain)
{
    // Where the game opens its window, at the screen's origin, and moved
    // away from it, where client and screen coordinates differ.
    struct Placement {
        const char *name;
        bool moved;
        int x, y;
    };
    const Placement placements[] = {{"at the screen's origin", false, 0, 0},
                                    {"moved to (137, 91)", true, 137, 91}};
    for (const Placement &placement : placements) {
        SCOPED_TRACE(placement.name);
        // NOTE: Wine without a window manager does not follow a move of its
        // window made by another client: it goes on taking the window to be
        // where it put it, and so maps clicks to the wrong squares. The
        // moved window is for the game on the Win32 layer.
        if (placement.moved && command().from_command_variable)
            continue;
        if (!session_) {
            session_ = std::make_unique<GameSession>(command());
            ASSERT_TRUE(game().wait_for_window());
        }
        if (placement.moved) {
            ASSERT_TRUE(game().move_window(placement.x, placement.y));
        }
        play_clicks_and_r();
        session_.reset();
    }
}

// Clicks on squares, a miss, R, and clicks with Shift and Ctrl held; then Q.
void Game::play_clicks_and_r()
{
    click_square('F');
    expect_output("5\n");
    expect_board("BEFGJ");

    // Below the last row: a miss, which plays nothing.
    game().click(300, 450);
    click_square('A');
    expect_output("5\n0\n");
    expect_board("AFGJ");

    game().press_key(XK_r);
    expect_output("5\n0\n\n");
    expect_board("");

    // Shift and Ctrl do not change what a click selects.
    const ClientPixel p = square_centre('P');
    game().click(p.x, p.y, {XK_Shift_L});
    expect_output("5\n0\n\n15\n");
    expect_board("LOP");
    game().click(p.x, p.y, {XK_Control_L});
    expect_output("5\n0\n\n15\n15\n");
    expect_board("");
    quit_with_q();
}

TEST_F(Game, AClearBarIgnoresClicksUntilR)
{
    std::string trace;
    for (char letter : std::string("CELN")) {
        click_square(letter);
        trace += std::to_string(letter - 'A') + "\n";
        expect_output(trace);
    }
    expect_board("ABCDEFGHIJKLMNOP");

    // Clicks on a clear bar are dropped by the next frame.
    click_square('A');
    game().press_key(XK_s);
    click_square('B');
    ASSERT_TRUE(game().wait_for_frames());
    game().press_key(XK_r);
    trace += "\n";
    expect_output(trace);
    expect_board("");

    click_square('A');
    trace += "0\n";
    expect_output(trace);
    expect_board("ABE");
    quit_with_q();
}

TEST_F(Game, KeysOtherThanRQAndEscapeDoNothing)
{
    for (unsigned long key : {XK_a, XK_f, XK_s, XK_w, XK_space, XK_Return, XK_1, XK_F1})
        game().press_key(key);
    game().press_key(XK_q, {XK_Alt_L});
    game().press_key(XK_r, {XK_Alt_L});
    // One click after the keys: its trace line can only come after them.
    click_square('A');
    expect_output("0\n");
    expect_board("ABE");
    quit_with_q();
}

TEST_F(Game, EveryWayOfQuittingExitsWithStatusZero)
{
    struct Way {
        const char *name;
        std::function<void(GameSession &)> quit;
    };
    const std::vector<Way> ways = {
        {"Q", [](GameSession &g) { g.press_key(XK_q); }},
        {"Shift+Q", [](GameSession &g) { g.press_key(XK_q, {XK_Shift_L}); }},
        {"Caps Lock Q",
         [](GameSession &g) {
             g.press_key(XK_Caps_Lock);
             g.press_key(XK_q);
             g.press_key(XK_Caps_Lock);
         }},
        {"Escape", [](GameSession &g) { g.press_key(XK_Escape); }},
        {"close request", [](GameSession &g) { g.request_close(); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        if (!session_) {
            session_ = std::make_unique<GameSession>(command());
            ASSERT_TRUE(game().wait_for_window());
        }
        // A click waiting when the quit request comes is still played in
        // the last frame.
        click_square('A');
        way.quit(game());
        EXPECT_EQ(game().wait_for_exit(), 0);
        EXPECT_EQ(game().output(), "0\n");
        EXPECT_EQ(game().errors(), "");
        session_.reset();
    }
}

TEST_F(Game, ClosedStandardOutputDoesNotEndTheGame)
{
    game().close_output();
    click_square('F');
    expect_board("BEFGJ");
    click_square('F');
    expect_board("");
    quit_with_q();
}

TEST_F(Game, StartedWithStandardOutputClosedItPlaysAndQuits)
{
    play_and_quit_started_without({STDOUT_FILENO});
}

TEST_F(Game, StartedWithoutAnyStandardStreamItPlaysAndQuits)
{
    play_and_quit_started_without({STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO});
}

// X grabs the pointer for the game's window while a button is held in it,
// and so reports presses anywhere on the screen to it; Win32 sends them to
// the window under the pointer.
TEST_F(Game, APressBesideTheWindowWhileAButtonIsHeldInItPlaysNothing)
{
    const ClientPixel d = square_centre('D');
    game().move_pointer(d.x, d.y);
    game().press_button(3);
    // Right of the window, level with the top row: inside the last column's
    // band, which reaches past the client area.
    game().move_pointer(520, d.y);
    game().press_button(1);
    game().release_button(1);
    game().move_pointer(d.x, d.y);
    game().release_button(3);
    ASSERT_TRUE(game().wait_for_frames());
    EXPECT_EQ(game().output(), "");

    click_square('A');
    expect_output("0\n");
    expect_board("ABE");
    quit_with_q();
}

TEST_F(Game, ABurstOfKeysLosesNoneAndAQInsideItQuits)
{
    // Once one key has shown that the game has the keyboard focus...
    game().press_key(XK_r);
    expect_output("\n");
    // ...a burst of thousands.
    std::vector<unsigned long> keys(2500, XK_r);
    keys.push_back(XK_q);
    keys.insert(keys.end(), 2500, XK_r);
    game().press_keys(keys);
    EXPECT_EQ(game().wait_for_exit(std::chrono::seconds(60)), 0);
    // An empty line for every reset, at least for those before the Q.
    const std::string &out = game().output();
    EXPECT_GE(std::count(out.begin(), out.end(), '\n'), 1 + 2500);
}

TEST_F(Game, AWindowDestroyedByAnotherProgramEndsTheGame)
{
    expect_board("");
    game().destroy_window();
    const std::optional<int> status = game().wait_for_exit(std::chrono::seconds(5));
    ASSERT_TRUE(status.has_value()) << "the game must exit, not run on or crash";
    EXPECT_NE(*status, 0);
    EXPECT_EQ(game().errors(), "brimblewick: the window was destroyed by another program\n");
}

TEST_F(Game, LosingTheDisplayEndsTheGameWithAMessage)
{
    expect_board("");
    game().kill_connection();
    const std::optional<int> status = game().wait_for_exit();
    ASSERT_TRUE(status.has_value()) << "the game must exit, not hang or crash: " << game().errors();
    EXPECT_NE(*status, 0);
    EXPECT_NE(game().errors(), "");
}

// The connection may go while the game is still setting up its window and
// rendering context, where the OpenGL library meets the broken connection.
TEST(GameStarting, LosingTheDisplayEndsTheGameWithAMessage)
{
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        GameSession session(GameCommand::from_environment(BRIMBLEWICK_PROGRAM));
        ASSERT_TRUE(session.wait_for_window());
        session.kill_connection();
        const std::optional<int> status = session.wait_for_exit();
        ASSERT_TRUE(status.has_value())
            << "the game must exit, not hang or crash: " << session.errors();
        EXPECT_NE(*status, 0);
        EXPECT_NE(session.errors(), "");
    }
}

// The session helper's own promise: the X error handler it puts in while
// sessions run is taken out when the last one ends, even when they overlap.
TEST(GameSessionHelper, PutsBackTheXErrorHandlerItFound)
{
    const XErrorHandler ours = [](Display *, XErrorEvent *) { return 0; };
    const XErrorHandler before = XSetErrorHandler(ours);
    auto first = std::make_unique<GameSession>(GameCommand{{"true"}});
    auto second = std::make_unique<GameSession>(GameCommand{{"true"}});
    first.reset();
    second.reset();
    EXPECT_EQ(XSetErrorHandler(before), ours);
}

TEST(GameWithoutDisplay, FailsWithOneLineSayingWhyAndNonZeroStatus)
{
    struct Case {
        const char *display;
        const char *error;
    };
    const Case cases[] = {
        {":4093", "brimblewick: cannot open the game window: cannot open X display \":4093\"\n"},
        {"", "brimblewick: cannot open the game window: no X display (DISPLAY is not set)\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.display);
        GameSession session(GameCommand::from_environment(BRIMBLEWICK_PROGRAM),
                            {std::string("DISPLAY=") + c.display});
        const std::optional<int> status = session.wait_for_exit();
        ASSERT_TRUE(status.has_value()) << "exited, not killed by a signal";
        EXPECT_NE(*status, 0);
        EXPECT_EQ(session.errors(), c.error);
        EXPECT_EQ(session.output(), "");
    }
}

} // namespace
