// The window a quote job re-flows its text into, made once when the job is
// made (MakeQuoteJob): how wide it is and how its columns are counted. The
// classic rules, the paragraph rules, the chunks on threads and the frames
// (style_table.h) all read it; an initials style's job takes the style's
// width instead, its prefix included (StartPrefixedQuote).
#pragma once

#include <cstddef>

#include "options/program_options.h"

// Carried text longer than this many bytes is written out a line at a time
// after each message line, so a quote's memory does not grow with its
// message; the bound is in bytes whatever the columns, as it is about memory.
inline constexpr std::size_t kCarryBound = 4096;

// How the columns of text are counted: a byte a column (code page 437), or
// the terminal columns of UTF-8 text (column_measure.h).
enum class ColumnCount { kBytes, kUtf8 };

struct ReflowWindow {
  long width = kDefaultWidth;  // columns of a line's text (with an initials prefix)
  ColumnCount count = ColumnCount::kBytes;
};

// The framed styles' window of width columns (--width), in count's columns.
inline ReflowWindow FramedWindow(ColumnCount count, long width) { return {width, count}; }
