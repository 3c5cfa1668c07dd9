// A line kept as it stands (code, a table row, an indented command), and
// how it is written when it is wider than the quote's room: whole in an
// initials style up to 79 columns; otherwise moved left when its text
// fits, else broken into pieces at blanks, the pieces after the first
// under its indent or under its last column.
#pragma once

#include <string_view>
#include <vector>

#include "quote/paragraph/fill_window.h"

// Columns up to which an initials style writes a kept line whole, its
// prefix included.
inline constexpr std::size_t kInitialsKeptColumns = 79;

// Where text wider than avail columns is cut: within them, never so that
// the rest begins with what looks like a quote prefix, and never before
// the first character.
std::size_t CutWithin(std::string_view text, std::size_t avail, bool utf8);

// Where UTF-8 text may break with no blank (line_breaks.h), never inside
// a color code nor just after one (a code goes with the text after it).
void FindBreaksInWord(std::string_view word, std::vector<std::size_t>& breaks);

// prefix + text (the line after its prefix, indent included). diff: a
// patch's line, whose first column is part of it, so it never moves.
void WriteKeptText(const FillWindow& window, std::string_view text, bool diff, const LineSink& sink);
// The same for a line whose tabs are expanded as it is written, never
// held whole.
void WriteKeptText(const FillWindow& window, TextSource source, bool diff, const LineSink& sink);
// prefix and the text as it comes, as one line.
void WriteLineAsItComes(std::string_view prefix, std::size_t prefixColumns, TextSource source, const LineSink& sink);
