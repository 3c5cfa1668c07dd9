// Control bytes (below 32, and 127) shown as two printable bytes on the
// caller's screens: "^" and a letter ("^[" for ESC, "^?" for DEL). Text
// for the sysop's terminal and the log takes the escaped form instead
// (platform/escaped_text.h).
#pragma once

bool IsControlByte(unsigned char byte);
// The byte after "^" for a control byte.
char CaretLetter(unsigned char controlByte);
