// The player's keys for terminal play, read from standard input one byte at a
// time. When standard input is a terminal, it is switched for the life of a
// key_input to non-canonical mode without echo, so that every key arrives as
// it is pressed, without Enter; its own settings are put back when the
// key_input goes, and also on every way the program can be ended or stopped
// from the terminal or from outside (Ctrl+C, Ctrl+\, Ctrl+Z, SIGTERM, SIGHUP,
// a closed output pipe). From a pipe or a file the bytes are read as they are.
#ifndef BRIMBLEWICK_KEY_INPUT_H
#define BRIMBLEWICK_KEY_INPUT_H

class key_input
{
  public:
    // Throws std::system_error when standard input is a terminal whose
    // settings cannot be changed.
    key_input();
    ~key_input();
    key_input(const key_input &) = delete;
    key_input &operator=(const key_input &) = delete;

    // Stores the next key and answers true, or answers false at the end of
    // input: end of file, Ctrl+D at a terminal, or a terminal that went away.
    // Throws std::system_error when standard input cannot be read.
    bool next(char &key);

  private:
    // Waits until standard input has something to read, when it is
    // non-blocking and had nothing.
    static void wait_for_input();

    // True while standard input is a terminal in play settings.
    bool terminal;
};

#endif
