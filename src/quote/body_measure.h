// How the paragraph rules measure a message line: character by character
// in the message's charset (code page 437 bytes, or UTF-8 by the width
// table), a color code (^C and "0"-"7") as one piece of no column that
// goes with the text after it.
#pragma once

#include <cstddef>
#include <string_view>

#include "quote/column_measure.h"  // ColorCodeAt, ShownColumns

struct BodyChar {
  std::size_t length;   // bytes
  std::size_t columns;  // 0 for a color code or a combining mark
  char32_t c;           // the character (for a color code, the ^C)
  bool colorCode;
};

// The character at text[at] (at < size).
BodyChar BodyCharAt(std::string_view text, std::size_t at, bool utf8);
// The columns text takes on the caller's screen (ShownColumns).
inline std::size_t VisibleColumns(std::string_view text, bool utf8) {
  return ShownColumns(text, utf8 ? ColumnCount::kUtf8 : ColumnCount::kBytes);
}
// The bytes of the longest front of text that takes at most columns
// columns; marks of no width on its last character belong to it, color
// codes after it to the rest.
std::size_t FrontWithinColumns(std::string_view text, std::size_t columns, bool utf8);
// True when the front of text that ends at front is all of it, but for
// color codes after it, which show nothing.
inline bool ReachesEnd(std::string_view text, std::size_t front) {
  while (front + 1 < text.size() && ColorCodeAt(text, front)) front += 2;
  return front >= text.size();
}
