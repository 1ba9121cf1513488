#include "game.h"

#include <iostream>

namespace
{

constexpr int kSize = 4;
constexpr int kSquares = kSize * kSize;

// Every console line ends with a newline and a flush, so that a reader of the
// stream sees each line as soon as it is complete.
void line_end() { std::cout << std::endl; }

} // namespace

game::game() : gameover(false) { fill(1); }

void game::play(char key)
{
    // The distance from 'A' is taken as an unsigned 8-bit value, so every
    // character below 'A' wraps round to a large distance and is no command.
    unsigned char command = static_cast<unsigned char>(key - 'A');
    if (command < kSquares) {
        flipvalues(key);
        return;
    }
    switch (command) {
    case 'Q' - 'A':
        gameover = true;
        break;
    case 'R' - 'A':
        reset();
        break;
    case 'S' - 'A':
        instructions();
        break;
    case 'W' - 'A':
        won();
        break;
    default:
        std::cout << "Incorrect choice, please try again!";
        line_end();
        line_end();
        break;
    }
}

bool game::winner() const
{
    for (const auto &row : board)
        for (auto square : row)
            if (square == 1)
                return false;
    return true;
}

bool game::get_wrap_value(int row, int col) const { return board[row][col] != 0; }

void game::reset()
{
    fill(1);
    line_end();
}

void game::won() { fill(0); }

bool game::done() const
{
    if (!gameover)
        return false;
    line_end();
    std::cout << "Game Over!";
    line_end();
    return true;
}

void game::instructions() const
{
    line_end();
    line_end();
    std::cout << "Tamberlune Instructions";
    line_end();
    line_end();
    std::cout << "Press a key A-P to select a square to unwrap";
    line_end();
    std::cout << "Press S to display instructions again";
    line_end();
    std::cout << "Press R to reset the game";
    line_end();
    std::cout << "Press Q to quit playing";
    line_end();
    line_end();
}

void game::showboard() const
{
    for (int row = 0; row < kSize; ++row) {
        for (int col = 0; col < kSize; ++col) {
            if (get_wrap_value(row, col))
                std::cout << ' ' << pickletter(row, col) << ' ';
            else
                std::cout << " - ";
        }
        line_end();
    }
}

void game::flipvalues(char letter)
{
    int n = letter - 'A';
    select_square(letter);
    select_square(static_cast<char>(letter - kSize)); // above
    select_square(static_cast<char>(letter + kSize)); // below
    std::cout << n;
    line_end();
    // E, I and M have no left neighbour and D, H and L no right one: the
    // letters either side of them belong to the next row. For A and P the
    // letter beside them names no square, and select_square ignores it.
    bool starts_row = n == 4 || n == 8 || n == 12;
    bool ends_row = n == 3 || n == 7 || n == 11;
    if (!starts_row)
        select_square(static_cast<char>(letter - 1));
    if (!ends_row)
        select_square(static_cast<char>(letter + 1));
}

void game::select_square(char c)
{
    int n = static_cast<signed char>(c) - 'A';
    if (n >= 0 && n < kSquares)
        flip(n / kSize, n % kSize);
}

void game::flip(int row, int col) { board[row][col] = board[row][col] == 0 ? 1 : 0; }

char game::pickletter(int row, int col) const { return static_cast<char>('A' + row * kSize + col); }

void game::fill(std::int32_t state)
{
    for (auto &row : board)
        for (auto &square : row)
            square = state;
}
