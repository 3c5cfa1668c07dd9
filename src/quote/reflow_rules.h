// The rules of the re-flow, on the job's window (reflow_window.h), for
// every engine and every style: how carried text joins the next line, how
// color codes widen the window, where a long line breaks, and how a
// finished line is padded. reflow_loop.h runs them line by line.
#pragma once

#include <cstddef>
#include <string_view>

#include "charset/columns.h"
#include "quote/reflow_window.h"

// The join rule: what joins carried text that ends in last to the next
// line, two blanks after a sentence end and one otherwise.
std::string_view JoinSeparator(char last);

// The color-window rule: every color code whose ^C lies inside the window
// widens it by two columns (its two bytes' worth), so a code at its last
// column still counts. The window of line at columns columns: the columns
// its codes add, and the front of line inside it. With mayHoldColorByte
// false the line is known to hold no ^C.
struct ColorWindow {
  std::size_t allowance;
  TextFront front;
};
ColorWindow MeasureColorWindow(ColumnCount count, std::string_view line, std::size_t columns,
                               bool mayHoldColorByte = true);

// The break rule: a line longer than its window (whose front ends at the
// 1-based breakPos) breaks at the last lone blank inside the window, which
// belongs to neither part; without one, at the window's end.
struct LineBreak {
  std::size_t keep;      // bytes the line keeps
  std::size_t restFrom;  // where the carried rest begins
};
LineBreak FindLineBreak(ColumnCount count, std::string_view line, std::size_t breakPos);

// One line through the window: the bytes of text it keeps, where the rest
// that it carries on begins (text.size() when none), and the blanks that
// pad it to the window's width and the columns of its codes (none for an
// unpadded window). A window with no room keeps a word a line.
struct LineCut {
  std::size_t keep;
  std::size_t restFrom;
  std::size_t blanks;
};
LineCut CutLine(const ReflowWindow& window, std::string_view text, bool mayHoldColorByte);
