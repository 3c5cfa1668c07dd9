// Shows text that came from another caller (message lines, quote lines)
// without ever passing its control bytes to the terminal: BBS color codes
// become screen colors, other control bytes visible placeholders.
#pragma once

#include <cstddef>
#include <string_view>

#include "options/program_options.h"

// The BBS color in force while text is shown; it carries over from one
// line to the next as it does on the BBS. 0: no code seen yet.
struct TextColor {
  char digit = 0;
};

// How a color code reaches the screen: each one as it comes, or (for
// Preview Mode, whose lines may hold any number of codes) only the last of
// a run of codes, and only when it changes the color in force, so that the
// output grows with the text shown rather than with the codes.
enum class ColorCodes { kEach, kChangesOnly };

// Writes text at the cursor within at most maxColumns columns (cutting
// the rest), starting in color. Ends at light gray on black. In charset
// kUtf8 the text is UTF-8 and each character takes its columns
// (unicode_text.h tells how it is shown).
void WriteMessageText(std::string_view text, Charset charset, int maxColumns, TextColor& color,
                      ColorCodes codes = ColorCodes::kEach);
// The columns text in charset takes when WriteMessageText shows it uncut:
// a color code none, a control byte the two of its placeholder.
std::size_t ShownMessageColumns(std::string_view text, Charset charset);
// The same without cutting: writes what fits in maxColumns and returns the
// number of bytes of text written; the rest begins with a character that
// did not fit. In charset kUtf8 text must be valid UTF-8 (RepairUtf8).
std::size_t WriteMessageRow(std::string_view text, Charset charset, int maxColumns, TextColor& color,
                            ColorCodes codes = ColorCodes::kEach);
