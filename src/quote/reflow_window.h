// The window a quote job re-flows its text into, chosen once when the job
// is made: how wide it is, how its columns are counted, whether its lines
// are padded to its width, and where the finished lines go. Every re-flow
// (the framed styles', the UTF-8 one, the initials styles') runs on one.
#pragma once

#include <cstddef>

// The framed styles' window: the columns of quoted text between a frame's
// sides. The frames are drawn from it (frame_widths.h).
inline constexpr std::size_t kQuoteColumns = 64;
// Carried text longer than this many bytes is written out a line at a time
// after each message line, so a quote's memory does not grow with its
// message; the bound is in bytes whatever the columns, as it is about memory.
inline constexpr std::size_t kCarryBound = 4096;

// How the columns of text are counted: a byte a column (code page 437), or
// the terminal columns of UTF-8 text (column_measure.h).
enum class ColumnCount { kBytes, kUtf8 };

// Where finished lines go: the chosen style's body phase (with its frame),
// or the initials styles' prefixed writer.
enum class LineOutlet { kStyleBody, kPrefixed };

struct ReflowWindow {
  // Columns of text; zero or less leaves no room, so each word takes a
  // line of its own (an initials prefix as wide as its style).
  long width = static_cast<long>(kQuoteColumns);
  ColumnCount count = ColumnCount::kBytes;
  bool padded = true;  // lines are padded with blanks to the window's width
  LineOutlet outlet = LineOutlet::kStyleBody;
};

// The framed styles' window, in count's columns.
inline ReflowWindow FramedWindow(ColumnCount count) {
  return {static_cast<long>(kQuoteColumns), count, true, LineOutlet::kStyleBody};
}
// An initials style's window: the columns its prefix leaves, unpadded.
inline ReflowWindow PrefixedWindow(ColumnCount count, long width) {
  return {width, count, false, LineOutlet::kPrefixed};
}
