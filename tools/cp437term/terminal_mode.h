// cp437term's own terminal: remembered, switched to raw mode so every key
// (Ctrl-C included) reaches the child as a byte, and put back at the end.
#pragma once

#include <termios.h>

struct TerminalMode {
  bool isTerminal = false;  // standard input is a terminal
  bool isRaw = false;       // raw mode is on and must be undone
  termios saved{};
};

// Remembers the mode of standard input when it is a terminal.
// Returns 0, or the errno of the failed query.
int SaveTerminalMode(TerminalMode& mode);
// Raw mode: no echo, no line editing, no signal keys, no output
// processing. Does nothing when standard input is no terminal.
int EnterRawMode(TerminalMode& mode);
// Puts the remembered mode back, once.
void RestoreTerminalMode(TerminalMode& mode);
