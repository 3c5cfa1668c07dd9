// Shows text that came from another caller (message lines, quote lines)
// without ever passing its control bytes to the terminal: BBS color codes
// become screen colors, other control bytes visible placeholders.
#pragma once

#include <cstddef>
#include <string_view>

// The BBS color in force while text is shown; it carries over from one
// line to the next as it does on the BBS. 0: no code seen yet.
struct TextColor {
  char digit = 0;
};

// Writes text at the cursor within at most maxColumns columns (cutting
// the rest), starting in color. Ends at light gray on black. With
// --charset=utf-8 the text is UTF-8 and each character takes its columns
// (unicode_text.h tells how it is shown).
void WriteMessageText(std::string_view text, int maxColumns, TextColor& color);
// The same without cutting: writes what fits in maxColumns and returns the
// number of bytes of text written; the rest begins with a character that
// did not fit. With --charset=utf-8 text must be valid UTF-8 (RepairUtf8).
std::size_t WriteMessageRow(std::string_view text, int maxColumns, TextColor& color);
