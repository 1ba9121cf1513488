// brimblewick-text: the board model's own text mode, played one key at a time
// from a terminal, a pipe or a file. Each key goes to the model, which answers
// on standard output, and the board is shown again after it.
#include "game.h"
#include "key_input.h"
#include "standard_streams.h"

#include <cstring>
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

// What the command line asks for: the game itself, or one of the answers.
enum class request { play, help, version, misuse };

request request_from(int argc, char **argv)
{
    if (argc <= 1)
        return request::play;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
        return request::help;
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return request::version;
    return request::misuse;
}

void print_usage(std::ostream &out)
{
    out << "Usage: brimblewick-text [--help | --version]\n"
           "Plays Brimblewick in a terminal: unwrap the whole 4 x 4 candy bar. Playing a\n"
           "square wraps or unwraps it and its neighbours above, below, left and right.\n"
           "\n"
           "Keys act at once, without Enter, and may also come from a pipe or a file:\n"
           "  A to P   play that square (lower case too)\n"
           "  R        wrap every square again\n"
           "  S        show the instructions again\n"
           "  Q        end the game (as does the end of input, Ctrl+D)\n"
           "\n"
           "Options:\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n"
           "\n"
           "Exit status: 0 when the game ends; 1 when standard input cannot be read or\n"
           "standard output cannot be written (a full disk, or a closed pipe while\n"
           "SIGPIPE is ignored), with one line on standard error naming the error;\n"
           "2 for a wrong option or argument. A pipe whose reader has gone ends the\n"
           "game silently by SIGPIPE, as it does other filters.\n"
        << std::flush;
}

} // namespace

int main(int argc, char **argv)
{
    switch (request_from(argc, argv)) {
    case request::play:
        break;
    case request::help:
        print_usage(std::cout);
        return 0;
    case request::version:
        std::cout << "brimblewick-text " BRIMBLEWICK_VERSION << std::endl;
        return 0;
    case request::misuse:
        std::cerr << "brimblewick-text: unexpected argument '" << argv[1] << "'\n";
        print_usage(std::cerr);
        return 2;
    }

    try {
        key_input keys;
        play_keys(keys);
    } catch (const std::system_error &error) {
        std::cerr << "brimblewick-text: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
