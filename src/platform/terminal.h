// The key terminal's mode: remembered at start-up, switched to raw mode at
// the first key read, and put back at every end of the program.
#pragma once

// Remembers the mode of fd when it is a terminal.
void RememberTerminalMode(int fd);
// Raw mode: no echo, no line editing, no signal keys, no flow control, no
// CR-to-LF translation, bytes passed as they are. Does nothing when fd is
// not the remembered terminal or raw mode is already on.
void EnterRawMode(int fd);
// Puts the remembered mode back if raw mode was entered, at once (never
// waiting for output to drain); after a signal, pending output is dropped.
void RestoreTerminalMode();
