// The real game, played as a person would: clicks and keys through XTest,
// the screen read back, the trace on standard output and the exit status.
#include "game_session.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef BRIMBLEWICK_PROGRAM
#error "BRIMBLEWICK_PROGRAM names the game program to run"
#endif

namespace
{

const Rgb kGrey = {128, 128, 128};
const Rgb kBrown = {204, 153, 102};

// Client-area pixels inside both the drawn cell and the pointer band of
// each column and row.
const int kColumnX[4] = {62, 186, 310, 433};
const int kRowY[4] = {54, 163, 272, 381};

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
        const int n = letter - 'A';
        game().click(kColumnX[n % 4], kRowY[n / 4]);
    }

    // Waits until every cell shows the colour the unwrapped letters give it.
    void expect_board(const std::string &unwrapped)
    {
        auto matches = [&] {
            for (int n = 0; n < 16; ++n) {
                const bool brown = unwrapped.find(static_cast<char>('A' + n)) != std::string::npos;
                if (!game().pixel(kColumnX[n % 4], kRowY[n / 4]).near(brown ? kBrown : kGrey))
                    return false;
            }
            return true;
        };
        if (game().wait_until(matches))
            return;
        for (int n = 0; n < 16; ++n)
            ADD_FAILURE() << "square " << static_cast<char>('A' + n) << " shows "
                          << to_string(game().pixel(kColumnX[n % 4], kRowY[n / 4]))
                          << "; unwrapped should be \"" << unwrapped << "\"";
    }

    void expect_output(const std::string &expected)
    {
        game().wait_until([&] { return game().output().size() >= expected.size(); });
        EXPECT_EQ(game().output(), expected);
    }

    void quit_with_q()
    {
        game().press_key(XK_q);
        EXPECT_EQ(game().wait_for_exit(), 0);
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
    game().click(kColumnX[3], kRowY[3], {XK_Shift_L});
    expect_output("5\n0\n\n15\n");
    expect_board("LOP");
    game().click(kColumnX[3], kRowY[3], {XK_Control_L});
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

TEST(GameWithoutDisplay, FailsWithAMessageAndNonZeroStatus)
{
    GameSession session(GameCommand::from_environment(BRIMBLEWICK_PROGRAM), {"DISPLAY=:4093"});
    const std::optional<int> status = session.wait_for_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
    EXPECT_NE(session.errors().find(":4093"), std::string::npos)
        << "the message names the display: " << session.errors();
    EXPECT_EQ(session.output(), "");
}

} // namespace
