// brimblewick-text: the board model's own text mode, played one key at a time
// from a terminal, a pipe or a file. Each key goes to the model, which answers
// on standard output, and the board is shown again after it.
#include "game.h"
#include "key_input.h"
#include "standard_streams.h"

#include <iostream>
#include <system_error>

namespace
{

// Space, tab and line ends only separate keys, in a file or at the Enter key.
bool separates_keys(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The model only knows upper-case letters; at the keyboard either case will do.
char command_for(char key)
{
    if (key >= 'a' && key <= 'z')
        return static_cast<char>(key - 'a' + 'A');
    return key;
}

void play_keys(key_input &keys)
{
    game board;
    board.instructions();
    board.showboard();
    check_standard_output();

    char key;
    while (!board.done() && keys.next(key)) {
        if (separates_keys(key))
            continue;
        bool was_clear = board.winner();
        board.play(command_for(key));
        board.showboard();
        if (board.winner() && !was_clear)
            std::cout << "Congratulations!! You won!" << std::endl;
        check_standard_output();
    }
}

} // namespace

int main()
{
    try {
        key_input keys;
        play_keys(keys);
    } catch (const std::system_error &error) {
        std::cerr << "brimblewick-text: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
