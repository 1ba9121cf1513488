// The board model: a 4 x 4 candy bar of wrapped and unwrapped squares, the
// move rule, the win test and a small key-driven text mode whose messages go
// to standard output. It knows nothing of windows or drawing.
#ifndef BRIMBLEWICK_GAME_H
#define BRIMBLEWICK_GAME_H

#include <cstdint>

class game
{
  public:
    // Every square wrapped, gameover false.
    game();

    // Carries out one command key: 'A' to 'P' play that square, 'Q' sets
    // gameover, 'R' wraps every square again, 'S' shows the instructions,
    // 'W' unwraps every square; any other key is answered with a message.
    void play(char key);

    // True when no square is wrapped.
    bool winner() const;

    // True when the square at row, col (each 0 to 3) is wrapped.
    bool get_wrap_value(int row, int col) const;

    // Wraps every square again and writes an empty line; gameover is kept.
    void reset();

    // Unwraps every square.
    void won();

    // True, after writing "Game Over!" between line ends, once Q was played.
    bool done() const;

    // Writes the text mode's instructions block.
    void instructions() const;

    // Writes the board picture, one line per row.
    void showboard() const;

    // Plays the square of letter ('A' to 'P'): it and its on-board
    // orthogonal neighbours toggle, and its index is written as a trace line.
    void flipvalues(char letter);

    // Toggles the square that c names, if it names one.
    void select_square(char c);

    // Toggles the square at row, col.
    void flip(int row, int col);

    // The letter of the square at row, col.
    char pickletter(int row, int col) const;

  private:
    // Sets every square to state (1 wrapped, 0 unwrapped).
    void fill(std::int32_t state);

    bool gameover;
    std::int32_t board[4][4];
};

#endif
