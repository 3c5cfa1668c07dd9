// How many columns quoted text takes on the caller's screen: a color code
// (^C and "0"-"7") takes none, every other byte one. The initials styles
// measure their prefix and their text through these three alone, so
// another charset's column counting goes here and nowhere else.
#pragma once

#include <cstddef>
#include <string_view>

#include "quote/reflow_window.h"

// The visible columns of text.
std::size_t ShownColumns(std::string_view text, ColumnCount count);
// The length that the re-flow's long-line and carried-text tests compare
// with the window: bytes, color codes included.
std::size_t TestedLength(std::string_view text, ColumnCount count);
// The number of bytes of line that show as its first columns columns
// (more than line holds when line is shorter).
std::size_t WindowBytes(std::string_view line, std::size_t columns, ColumnCount count);
