// Re-flows message lines to 64 visible columns: a long line breaks at the
// last blank of its window and its rest is carried into the next line;
// color codes take no column, so they widen the window.
//
// No text is ever cut: lines and carried text may be any length, and
// whatever is still carried at the end is written, line by line. Carried
// text longer than kCarryBound is written out a line at a time after each
// message line, so a quote's memory does not grow with its message.
//
// These are the rules as the general engine runs them, on every option;
// reflow_in_place.h runs the same rules in one pass for the classic quote
// (in code page 437 or UTF-8).
#pragma once

#include <cstddef>
#include <string_view>

#include "quote/job.h"
#include "quote/reflow_window.h"

// Where a line longer than its window (which ends at the 1-based breakPos)
// breaks: at the last blank inside the window, which belongs to neither
// part; without one, at the window's end.
struct LineBreak {
  std::size_t keep;      // bytes the line keeps
  std::size_t restFrom;  // where the carried rest begins
};
LineBreak FindLineBreak(std::string_view line, std::size_t breakPos);
// What joins carried text that ends in last to the next line: two blanks
// after a sentence end, one otherwise.
std::string_view JoinSeparator(char last);

// Breaks line, longer than its window that ends at breakPos, where
// FindLineBreak says: line keeps the front, carry takes the rest.
void BreakLine(TextBuffer& line, TextBuffer& carry, std::size_t breakPos);
// The same at a break already found.
void BreakLineAt(TextBuffer& line, TextBuffer& carry, LineBreak at);

// Twice the number of color codes (^C and "0"-"7") in the window of line.
std::size_t CountColorAllowance(std::string_view line);
// Appends blanks until line has at least width bytes.
void PadToWidth(TextBuffer& line, std::size_t width);
// Joins carry in front of line, breaks line at its window, leaves the rest
// in carry (empty when none) and pads line to its full width.
void ReflowLine(QuoteJob& job, TextBuffer& line, TextBuffer& carry);

// What the steps below measure text in: bytes here, columns for UTF-8
// (reflow_utf8.h). The steps are the same for both.
struct ReflowMeasure {
  void (*readLine)(QuoteJob& job);  // the next message line into bodyLine
  void (*reflowLine)(QuoteJob& job, TextBuffer& line, TextBuffer& carry);
  bool (*widerThan)(std::string_view text, std::size_t columns);
};
extern const ReflowMeasure kByteMeasure;

// Reads one message line and hands one to three finished lines to the
// style, then one more for every kCarryBound bytes the carried text holds
// beyond the bound.
void QuoteMessageLineBy(QuoteJob& job, const ReflowMeasure& measure);
inline void QuoteMessageLine(QuoteJob& job) { QuoteMessageLineBy(job, kByteMeasure); }
// After the last message line: the carried text as two lines (the second
// of blanks when the first took it all), then any that is left.
void FlushCarryBy(QuoteJob& job, const ReflowMeasure& measure);
inline void FlushCarry(QuoteJob& job) { FlushCarryBy(job, kByteMeasure); }
// Writes the carried text line by line until none is left (after a range).
void WriteCarriedTextBy(QuoteJob& job, const ReflowMeasure& measure);
inline void WriteCarriedText(QuoteJob& job) { WriteCarriedTextBy(job, kByteMeasure); }
