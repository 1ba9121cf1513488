// The Linux build and the Windows build, played with the same script: each
// step must leave the same standard output and the same colours in the
// sixteen cells, and each run must end with the same exit status.
//
// The Linux build is the game built here; the Windows one is the command in
// BRIMBLEWICK_COMMAND (the .exe under Wine, say).
#include "game_frame.h"
#include "game_session.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#ifndef BRIMBLEWICK_PROGRAM
#error "BRIMBLEWICK_PROGRAM names the Linux game program"
#endif

namespace
{

using test_support::ClientPixel;
using test_support::Rgb;
using test_support::square_centre;

using Action = std::function<void(GameSession &)>;

Action click(char letter)
{
    return [letter](GameSession &g) {
        const ClientPixel p = square_centre(letter);
        g.click(p.x, p.y);
    };
}

Action key(unsigned long keysym)
{
    return [keysym](GameSession &g) { g.press_key(keysym); };
}

Action all_of(std::vector<Action> actions)
{
    return [actions](GameSession &g) {
        for (const Action &action : actions)
            action(g);
    };
}

// One step of a script. Every step changes the board and writes one line,
// so that the state it leaves can be told from the state before it.
struct Step {
    const char *what;
    Action act;
};

// What a run looked like after each step, and how it ended.
struct Transcript {
    std::vector<std::string> outputs;
    std::vector<std::vector<Rgb>> boards;
    std::string final_output;
    std::optional<int> exit_status;
};

// A pixel of the status strip, right of its text and 6 pixels below the
// board: it shows the strip only where the client area is as tall as ours
// (462 pixels; the board's bottom edge is 27 pixels above the client's).
// With Wine's default caption the client is 13 pixels taller, and cell P
// covers this pixel.
const int kStripX = 490;
const int kStripY = 441;

// The sixteen cell centres, A to P, then the strip pixel.
std::vector<Rgb> board(GameSession &g)
{
    std::vector<Rgb> cells;
    for (char letter = 'A'; letter <= 'P'; ++letter) {
        const ClientPixel p = square_centre(letter);
        cells.push_back(g.pixel(p.x, p.y));
    }
    cells.push_back(g.pixel(kStripX, kStripY));
    return cells;
}

bool same(const std::vector<Rgb> &a, const std::vector<Rgb> &b)
{
    for (size_t n = 0; n < a.size(); ++n)
        if (a[n] != b[n])
            return false;
    return true;
}

std::string describe(const std::vector<Rgb> &cells)
{
    std::string text;
    for (size_t n = 0; n < 16; ++n)
        text += std::string(1, static_cast<char>('A' + n)) + to_string(cells[n]) + " ";
    return text + "strip" + to_string(cells[16]);
}

// Reads the board until two readings in a row agree (a reading can straddle
// a buffer swap) and accept(reading) holds, or the deadline passes; gives
// the last reading.
std::vector<Rgb> settled_board(GameSession &g,
                               const std::function<bool(const std::vector<Rgb> &)> &accept)
{
    std::vector<Rgb> last = board(g), now;
    g.wait_until([&] {
        now = board(g);
        const bool steady = same(now, last);
        last = now;
        return steady && accept(now);
    });
    return now;
}

size_t line_count(GameSession &g)
{
    const std::string &out = g.output();
    return static_cast<size_t>(std::count(out.begin(), out.end(), '\n'));
}

// Plays the steps, then ends the game with quit. After each step it waits
// for the new output line and for the board to change, and records both; a
// run that never gets there is recorded as it stands at the deadline.
Transcript play(const GameCommand &command, const std::vector<Step> &steps, const Action &quit)
{
    Transcript t;
    GameSession game(command);
    if (!game.wait_for_window()) {
        ADD_FAILURE() << command.argv[0] << ": no window; stderr: " << game.errors();
        return t;
    }
    // The first frame: nothing shows the black of the window's background.
    std::vector<Rgb> before = settled_board(game, [](const std::vector<Rgb> &cells) {
        return std::none_of(cells.begin(), cells.end(),
                            [](const Rgb &c) { return c == test_support::outline_black; });
    });
    for (const Step &step : steps) {
        const size_t lines = line_count(game);
        step.act(game);
        const std::vector<Rgb> after = settled_board(game, [&](const std::vector<Rgb> &cells) {
            return line_count(game) > lines && !same(cells, before);
        });
        t.outputs.push_back(game.output());
        t.boards.push_back(after);
        before = after;
    }
    quit(game);
    t.exit_status = game.wait_for_exit();
    t.final_output = game.output();
    return t;
}

void expect_same(const std::vector<Step> &steps, const Action &quit)
{
    const GameCommand linux_build{{BRIMBLEWICK_PROGRAM}};
    const GameCommand windows_build = GameCommand::from_environment(BRIMBLEWICK_PROGRAM);
    const Transcript a = play(linux_build, steps, quit);
    const Transcript b = play(windows_build, steps, quit);
    ASSERT_EQ(a.boards.size(), steps.size());
    ASSERT_EQ(b.boards.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(std::string("after step ") + std::to_string(i + 1) + ": " + steps[i].what);
        EXPECT_EQ(a.outputs[i], b.outputs[i]);
        EXPECT_TRUE(same(a.boards[i], b.boards[i]))
            << "Linux:   " << describe(a.boards[i]) << "\nWindows: " << describe(b.boards[i]);
    }
    EXPECT_EQ(a.final_output, b.final_output);
    ASSERT_TRUE(a.exit_status.has_value()) << "the Linux build did not exit";
    EXPECT_EQ(a.exit_status, b.exit_status);
}

// A game from the first click to a clear bar and past it: misses, ignored
// keys and modifiers on the way, a click on the clear bar, and resets.
const std::vector<Step> kGame = {
    {"click F", click('F')},
    {"a miss below the board, then click A",
     all_of({[](GameSession &g) { g.click(300, 450); }, click('A')})},
    {"click P with Shift held",
     [](GameSession &g) {
         const ClientPixel p = square_centre('P');
         g.click(p.x, p.y, {XK_Shift_L});
     }},
    {"keys that do nothing, then click D",
     all_of({key(XK_a), key(XK_s), key(XK_space), key(XK_F1), click('D')})},
    {"R", key(XK_r)},
    {"click C", click('C')},
    {"click E", click('E')},
    {"click L", click('L')},
    {"click N: the bar is clear", click('N')},
    // A click on the clear bar is dropped by the next frame, which has to
    // come before the R: an R in the same drain would reset the bar first
    // and the click would play.
    {"click A on the clear bar, then R",
     all_of({click('A'), [](GameSession &g) { g.wait_for_frames(); }, key(XK_r)})},
    {"click K", click('K')},
};

TEST(LinuxAndWindowsBuilds, PlayAGameAlikeAndCloseAlike)
{
    // A click still waiting when the close request comes is played in the
    // last frame, so it shows in the final output.
    expect_same(kGame, [](GameSession &g) {
        click('B')(g);
        g.request_close();
    });
}

TEST(LinuxAndWindowsBuilds, QuitAlikeWithQAndEscape)
{
    for (unsigned long quit_key : {XK_q, XK_Escape}) {
        SCOPED_TRACE(quit_key == XK_q ? "Q" : "Escape");
        expect_same({{"click G", click('G')}}, all_of({click('H'), key(quit_key)}));
    }
}

} // namespace
