// How the re-flow counts the columns of text, by the window's ColumnCount:
// a byte a column (code page 437), or the terminal columns of UTF-8 text
// by grapheme cluster (charset/columns.h), an ASCII byte one in both. All
// of src/quote/ counts columns through these, so a new way of counting is
// a change here alone.
#pragma once

#include <cstddef>
#include <string_view>

#include "charset/columns.h"
#include "quote/reflow_window.h"

// A color code: ^C and a digit "0"-"7" (a BBS color). It shows as no
// columns; in the re-flow's window it takes its two bytes' worth.
inline bool ColorCodeAt(std::string_view text, std::size_t at) {
  return at + 1 < text.size() && text[at] == '\x03' && text[at + 1] >= '0' && text[at + 1] <= '7';
}

std::size_t ColumnsOf(ColumnCount count, std::string_view text);
// The longest front of text that takes at most columns columns, whole
// characters only (in UTF-8, clusters of no width right after it belong to
// it): its bytes and its columns.
TextFront FrontOf(ColumnCount count, std::string_view text, std::size_t columns);
// True when text takes more than columns columns (any text, when columns
// is less than zero). Only the front is measured, so a megabyte line costs
// no more than a short one.
bool WiderThan(ColumnCount count, std::string_view text, long columns);
// The character that starts at text[at] (at < size): its bytes and columns.
TextCell CharacterAt(ColumnCount count, std::string_view text, std::size_t at);
// True when the blank at text[at] stands alone, so a line may break there:
// in UTF-8, a blank that carries marks is part of a cluster.
bool IsLoneBlank(ColumnCount count, std::string_view text, std::size_t at);
// The columns text shows on the caller's screen: a color code takes none.
std::size_t ShownColumns(std::string_view text, ColumnCount count);
