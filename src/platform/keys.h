// Key input, one byte at a time from standard input.
//
// On a terminal, standard input is switched to raw mode at the first key
// read and put back at every end of the program. Ctrl-C (byte 3) ends the
// program as a user break, and so does the end of the input (the caller
// hung up). A cursor or function key's escape sequence (CSI to its final
// byte, SS3 and one byte), or an OSC or DCS string to BEL or ESC \, when
// its bytes arrive together, is one key that yields 0 however long it is;
// a lone ESC stays ESC.
#pragma once

unsigned char GetKey();

// From now on a wait for a key that sees none for seconds (more than 0)
// ends the run as a hang-up does: a caller who never types must not hold
// the node for ever.
void SetKeyWaitLimit(int seconds);

// Test seam: read keys from fd instead of standard input.
void SetKeyInput(int fd);
