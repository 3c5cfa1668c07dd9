// The screen color of a BBS color digit, as the setup screen's samples and
// the preview show it.
#pragma once

// Sets the digit's color with SetForeground and then SetBackground; a digit
// outside "1" to "7" keeps the foreground in force, on black.
void ApplySampleColor(char digit);

// Steps a digit to the next color: "0" to "7" cycle, above "7" becomes "0".
void NextColorDigit(char& digit);
