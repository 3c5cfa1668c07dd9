// How src/quote/ counts the columns of text, by the window's ColumnCount:
// a byte a column (code page 437), or the terminal columns of UTF-8 text
// by grapheme cluster (charset/columns.h); an ASCII byte is one column in
// both, and a color code (^C and "0"-"7") shows as none. The classic
// rules, the paragraph rules and the frames measure through these; the
// paragraph rules' scans of a line (line_kinds.cpp, paragraph_fill.cpp)
// take the ASCII bytes between codes a column each in place, the one rule
// that needs no call, and hand anything else to BodyCharAt or
// VisibleColumns. A new way of counting is a change here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "charset/columns.h"
#include "options/program_options.h"
#include "quote/window/reflow_window.h"

// How text in charset counts its columns.
inline ColumnCount ColumnCountOf(Charset charset) {
  return charset == Charset::kUtf8 ? ColumnCount::kUtf8 : ColumnCount::kBytes;
}

// A color code: ^C and a digit "0"-"7" (a BBS color). It shows as no
// columns; in the re-flow's window it takes its two bytes' worth.
// at < text.size(); the byte is looked at first, as most are no ^C.
inline bool ColorCodeAt(std::string_view text, std::size_t at) {
  return text[at] == '\x03' && at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '7';
}

inline std::size_t ColumnsOf(ColumnCount count, std::string_view text) {
  return count == ColumnCount::kUtf8 ? TextColumns(text) : text.size();
}
// The longest front of text that takes at most columns columns, whole
// characters only (in UTF-8, clusters of no width right after it belong to
// it): its bytes and its columns.
inline TextFront FrontOf(ColumnCount count, std::string_view text, std::size_t columns) {
  if (count == ColumnCount::kUtf8) return MeasureFront(text, columns);
  std::size_t bytes = std::min(columns, text.size());
  return {bytes, bytes};
}
// True when text takes more than columns columns (any text, when columns
// is less than zero). Only the front is measured, so a megabyte line costs
// no more than a short one; and as a character never takes more columns
// than it has bytes, a text of no more bytes is no wider.
inline bool WiderThan(ColumnCount count, std::string_view text, long columns) {
  if (columns < 0) return true;
  auto limit = static_cast<std::size_t>(columns);
  if (text.size() <= limit) return false;
  return count == ColumnCount::kBytes || FrontOf(count, text, limit).bytes < text.size();
}
// The character that starts at text[at] (at < size): its bytes and columns.
inline TextCell CharacterAt(ColumnCount count, std::string_view text, std::size_t at) {
  return count == ColumnCount::kUtf8 ? CellAt(text, at) : TextCell{1, 1};
}
// True when text[at] is a blank that stands alone, so a line may break
// there: in UTF-8, a blank that carries marks is part of a cluster.
inline bool IsLoneBlank(ColumnCount count, std::string_view text, std::size_t at) {
  return text[at] == ' ' && CharacterAt(count, text, at).length == 1;
}
// The columns text shows on the caller's screen: a color code takes none.
std::size_t ShownColumns(std::string_view text, ColumnCount count);

// The paragraph rules' measure: character by character in the message's
// charset (utf8: UTF-8 by the width table), a color code as one piece of
// no column that goes with the text after it.
struct BodyChar {
  std::size_t length;   // bytes
  std::size_t columns;  // 0 for a color code or a combining mark
  char32_t c;           // the character (for a color code, the ^C)
  bool colorCode;
};

// The character at text[at] (at < size).
BodyChar BodyCharAt(std::string_view text, std::size_t at, bool utf8);
// The columns text takes on the caller's screen.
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
