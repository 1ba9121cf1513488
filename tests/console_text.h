// What the board model writes to standard output, byte for byte, as the
// model's tests and the terminal game's tests expect it.
#ifndef BRIMBLEWICK_TESTS_CONSOLE_TEXT_H
#define BRIMBLEWICK_TESTS_CONSOLE_TEXT_H

#include <string>

// The instructions block: nine lines.
const std::string kInstructions = "\n"
                                  "\n"
                                  "Tamberlune Instructions\n"
                                  "\n"
                                  "Press a key A-P to select a square to unwrap\n"
                                  "Press S to display instructions again\n"
                                  "Press R to reset the game\n"
                                  "Press Q to quit playing\n"
                                  "\n";

// The board picture of a fresh board: every square wrapped, shown by its letter.
const std::string kFreshPicture = " A  B  C  D \n"
                                  " E  F  G  H \n"
                                  " I  J  K  L \n"
                                  " M  N  O  P \n";

// The answer to a key that is no command.
const std::string kIncorrectChoice = "Incorrect choice, please try again!\n\n";

#endif
