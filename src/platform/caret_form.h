// Control bytes (below 32, and 127) shown as two printable bytes: "^"
// and a letter ("^[" for ESC, "^?" for DEL), wherever the program shows
// bytes it was given (screens, error lines, the log, reports).
#pragma once

#include <string>
#include <string_view>

bool IsControlByte(unsigned char byte);
// The byte after "^" for a control byte.
char CaretLetter(unsigned char controlByte);
// text with every control byte in caret form; other bytes unchanged.
std::string CaretForm(std::string_view text);
