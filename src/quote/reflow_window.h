// The window a quote job re-flows its text into, chosen once when the job
// is made: how wide it is, how its columns are counted, whether its lines
// are padded to its width, and where the finished lines go. Every re-flow
// (the framed styles', the UTF-8 one, the initials styles') runs on one.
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
  // Columns of text; zero or less leaves no room, so each word takes a
  // line of its own (an initials prefix as wide as its style).
  long width = kDefaultWidth;
  ColumnCount count = ColumnCount::kBytes;
  bool padded = true;  // lines are padded with blanks to the window's width
};

// The framed styles' window of width columns (--width), in count's columns.
inline ReflowWindow FramedWindow(ColumnCount count, long width) { return {width, count, true}; }
