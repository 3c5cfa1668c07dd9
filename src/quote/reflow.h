// Re-flows message lines to 64 visible columns: a long line breaks at the
// last blank of its window and its rest is carried into the next line;
// color codes take no column, so they widen the window.
//
// No text is ever cut: lines and carried text may be any length, and
// whatever is still carried at the end is written, line by line.
#pragma once

#include <cstddef>
#include <string_view>

#include "quote/quote_state.h"

inline constexpr std::size_t kQuoteColumns = 64;

// Twice the number of color codes (^C and "0"-"7") in the window of line.
std::size_t CountColorAllowance(std::string_view line);
// Appends blanks until line has at least width bytes.
void PadToWidth(TextBuffer& line, std::size_t width);
// Joins carry in front of line, breaks line at its window, leaves the rest
// in carry (empty when none) and pads line to its full width.
void ReflowLine(QuoteJob& job, TextBuffer& line, TextBuffer& carry);

// Reads one message line and hands one to three finished lines to the style.
void QuoteMessageLine(QuoteJob& job);
// After the last message line: the carried text as two lines (the second
// of blanks when the first took it all), then any that is left.
void FlushCarry(QuoteJob& job);
// Writes the carried text line by line until none is left (after a range).
void WriteCarriedText(QuoteJob& job);
