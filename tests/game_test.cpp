// The board model: moves, commands, the win test and every console byte.
#include "console_text.h"
#include "game.h"
#include "stdout_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <type_traits>
#include <vector>

static_assert(!std::is_polymorphic_v<game>, "the model has no virtual operations");
static_assert(sizeof(game) == 4 + 16 * 4, "a one-byte flag, then sixteen 32-bit squares");

namespace
{

const int kStdoutFullyBuffered = make_stdout_fully_buffered();

using Squares = std::set<char>;

// The letters of the squares that are wrapped.
Squares wrapped(const game &g)
{
    Squares letters;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if (g.get_wrap_value(row, col))
                letters.insert(static_cast<char>('A' + row * 4 + col));
    return letters;
}

Squares all_squares()
{
    Squares letters;
    for (char c = 'A'; c <= 'P'; ++c)
        letters.insert(c);
    return letters;
}

Squares without(Squares letters, const Squares &removed)
{
    for (char c : removed)
        letters.erase(c);
    return letters;
}

std::string trace_line(int index) { return std::to_string(index) + "\n"; }

struct Move {
    char letter;
    Squares vertical;   // the square itself and those above and below it
    Squares horizontal; // those to its left and right
};

// Each square with its orthogonal neighbours on the board, no wrap-around.
const std::vector<Move> kMoves = {
    {'A', {'A', 'E'}, {'B'}},           {'B', {'B', 'F'}, {'A', 'C'}},
    {'C', {'C', 'G'}, {'B', 'D'}},      {'D', {'D', 'H'}, {'C'}},
    {'E', {'E', 'A', 'I'}, {'F'}},      {'F', {'F', 'B', 'J'}, {'E', 'G'}},
    {'G', {'G', 'C', 'K'}, {'F', 'H'}}, {'H', {'H', 'D', 'L'}, {'G'}},
    {'I', {'I', 'E', 'M'}, {'J'}},      {'J', {'J', 'F', 'N'}, {'I', 'K'}},
    {'K', {'K', 'G', 'O'}, {'J', 'L'}}, {'L', {'L', 'H', 'P'}, {'K'}},
    {'M', {'M', 'I'}, {'N'}},           {'N', {'N', 'J'}, {'M', 'O'}},
    {'O', {'O', 'K'}, {'N', 'P'}},      {'P', {'P', 'L'}, {'O'}},
};

Squares toggled_by(const Move &move)
{
    Squares all = move.vertical;
    all.insert(move.horizontal.begin(), move.horizontal.end());
    return all;
}

// A stream buffer that, each time the stream is flushed, records which squares
// of a game are wrapped at that moment.
class BoardAtFlush : public std::stringbuf
{
  public:
    explicit BoardAtFlush(const game &g) : g_(g) {}
    std::vector<Squares> snapshots;

  protected:
    int sync() override
    {
        snapshots.push_back(wrapped(g_));
        return 0;
    }

  private:
    const game &g_;
};

TEST(Game, StartsWithEverySquareWrapped)
{
    game g;
    EXPECT_EQ(wrapped(g), all_squares());
    EXPECT_FALSE(g.winner());
    bool over = true;
    EXPECT_EQ(stdout_of([&] { over = g.done(); }), "");
    EXPECT_FALSE(over);
}

TEST(Game, EachMoveTogglesTheSquareAndItsNeighboursAndTracesItsIndex)
{
    for (const Move &move : kMoves) {
        SCOPED_TRACE(std::string("move ") + move.letter);
        game g;
        EXPECT_EQ(stdout_of([&] { g.play(move.letter); }), trace_line(move.letter - 'A'));
        EXPECT_EQ(wrapped(g), without(all_squares(), toggled_by(move)));

        // A move is its own inverse.
        EXPECT_EQ(stdout_of([&] { g.play(move.letter); }), trace_line(move.letter - 'A'));
        EXPECT_EQ(wrapped(g), all_squares());
    }
}

TEST(Game, TraceLineComesAfterTheVerticalNeighboursAndBeforeTheHorizontalOnes)
{
    for (const Move &move : kMoves) {
        SCOPED_TRACE(std::string("move ") + move.letter);
        game g;
        BoardAtFlush recorder(g);
        std::streambuf *previous = std::cout.rdbuf(&recorder);
        g.play(move.letter);
        std::cout.rdbuf(previous);

        EXPECT_EQ(recorder.str(), trace_line(move.letter - 'A'));
        ASSERT_EQ(recorder.snapshots.size(), 1u) << "one flush, at the end of the trace line";
        EXPECT_EQ(recorder.snapshots[0], without(all_squares(), move.vertical));
        EXPECT_EQ(wrapped(g), without(all_squares(), toggled_by(move)));
    }
}

// Every character value given to play, from a board that is neither fresh nor
// clear, so that any change to it shows.
TEST(Game, PlayAnswersEveryCharacterValue)
{
    const Squares start = without(all_squares(), toggled_by(kMoves[0]));
    for (int value = 0; value < 256; ++value) {
        const char key = static_cast<char>(value);
        SCOPED_TRACE("key " + std::to_string(value));
        game g;
        stdout_of([&] { g.play('A'); });

        const std::string out = stdout_of([&] { g.play(key); });
        if (key >= 'A' && key <= 'P') {
            EXPECT_EQ(out, trace_line(key - 'A'));
            const Move &move = kMoves[key - 'A'];
            Squares expected = start;
            for (char c : toggled_by(move))
                if (!expected.erase(c))
                    expected.insert(c);
            EXPECT_EQ(wrapped(g), expected);
        } else if (key == 'Q') {
            EXPECT_EQ(out, "");
            EXPECT_EQ(wrapped(g), start);
            EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(g.done()); }), "\nGame Over!\n");
        } else if (key == 'R') {
            EXPECT_EQ(out, "\n");
            EXPECT_EQ(wrapped(g), all_squares());
        } else if (key == 'S') {
            EXPECT_EQ(out, kInstructions);
            EXPECT_EQ(wrapped(g), start);
        } else if (key == 'W') {
            EXPECT_EQ(out, "");
            EXPECT_EQ(wrapped(g), Squares{});
            EXPECT_TRUE(g.winner());
        } else {
            EXPECT_EQ(out, kIncorrectChoice);
            EXPECT_EQ(wrapped(g), start);
        }
        if (key != 'Q') {
            EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(g.done()); }), "");
        }
    }
}

TEST(Game, EitherSolutionClearsTheBoardInAnyOrder)
{
    for (std::string moves : {"CELN", "BHIO"}) {
        std::sort(moves.begin(), moves.end());
        do {
            SCOPED_TRACE(moves);
            game g;
            stdout_of([&] {
                for (char letter : moves) {
                    EXPECT_FALSE(g.winner());
                    g.play(letter);
                }
            });
            EXPECT_TRUE(g.winner());
            EXPECT_EQ(wrapped(g), Squares{});
            EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(g.done()); }), "");
        } while (std::next_permutation(moves.begin(), moves.end()));
    }
}

TEST(Game, OneWrappedSquareIsNoWin)
{
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            game g;
            g.won();
            g.flip(row, col);
            EXPECT_FALSE(g.winner()) << "square " << g.pickletter(row, col);
            g.flip(row, col);
            EXPECT_TRUE(g.winner());
        }
}

TEST(Game, ResetWrapsTheBoardAndKeepsGameOver)
{
    game g;
    EXPECT_EQ(stdout_of([&] { g.play('Q'); }), "");
    EXPECT_EQ(stdout_of([&] { g.play('W'); }), "");
    EXPECT_EQ(stdout_of([&] { g.play('R'); }), "\n");
    EXPECT_EQ(wrapped(g), all_squares());
    bool over = false;
    EXPECT_EQ(stdout_of([&] { over = g.done(); }), "\nGame Over!\n");
    EXPECT_TRUE(over);

    // Game over stops nothing: moves go on as before.
    EXPECT_EQ(stdout_of([&] { g.play('F'); }), trace_line(5));
    EXPECT_EQ(wrapped(g), without(all_squares(), {'F', 'B', 'J', 'E', 'G'}));
    EXPECT_EQ(stdout_of([&] { g.reset(); }), "\n");
    EXPECT_EQ(wrapped(g), all_squares());
}

TEST(Game, ShowboardDrawsWrappedSquaresAsLettersAndUnwrappedOnesAsDashes)
{
    game g;
    EXPECT_EQ(stdout_of([&] { g.showboard(); }), kFreshPicture);
    stdout_of([&] { g.play('A'); });
    EXPECT_EQ(stdout_of([&] { g.showboard(); }), " -  -  C  D \n"
                                                 " -  F  G  H \n"
                                                 " I  J  K  L \n"
                                                 " M  N  O  P \n");
    g.won();
    std::string clear;
    for (int row = 0; row < 4; ++row)
        clear += " -  -  -  - \n";
    EXPECT_EQ(stdout_of([&] { g.showboard(); }), clear);
}

TEST(Game, InstructionsAreTheNineLineBlock)
{
    game g;
    EXPECT_EQ(stdout_of([&] { g.instructions(); }), kInstructions);
}

TEST(Game, SelectSquareTogglesOnlyTheSquareACharacterNames)
{
    for (int value = 0; value < 256; ++value) {
        const char c = static_cast<char>(value);
        game g;
        EXPECT_EQ(stdout_of([&] { g.select_square(c); }), "");
        if (c >= 'A' && c <= 'P')
            EXPECT_EQ(wrapped(g), without(all_squares(), {c})) << value;
        else
            EXPECT_EQ(wrapped(g), all_squares()) << value;
    }
}

TEST(Game, PickletterNamesSquaresRowByRow)
{
    game g;
    std::string letters;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            letters += g.pickletter(row, col);
    EXPECT_EQ(letters, "ABCDEFGHIJKLMNOP");
}

} // namespace
