// The rules of the re-flow, on the job's window (reflow_window.h), for
// every engine and every style: how carried text joins the next line, how
// color codes widen the window, where a long line breaks, and how a
// finished line is padded. reflow_loop.h runs them line by line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "charset/columns.h"
#include "charset/utf8.h"
#include "platform/line_scan.h"
#include "quote/window/column_measure.h"
#include "quote/window/reflow_window.h"

// The join rule: what joins carried text that ends in last to the next
// line, two blanks after a sentence end and one otherwise.
inline std::string_view JoinSeparator(char last) {
  bool sentenceEnd = last == '.' || last == '!' || last == '?';
  return sentenceEnd ? "  " : " ";
}

// The color-window rule: every color code whose ^C lies inside the window
// widens it by two columns (its two bytes' worth), so a code at its last
// column still counts. The window of line at columns columns: the columns
// its codes add, and the front of line inside it. With mayHoldColorByte
// false the line is known to hold no ^C. The rules run for every line, so
// the common paths are inline here.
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

// One line through the window (of 30 columns or more, --width): the bytes
// of text it keeps, where the rest that it carries on begins (text.size()
// when none), and the blanks that pad it to the window's width and the
// columns of its codes.
struct LineCut {
  std::size_t keep;
  std::size_t restFrom;
  std::size_t blanks;
};
LineCut CutLine(ReflowWindow window, std::string_view text, bool mayHoldColorByte);

// The color-window rule a character at a time, for a window whose columns
// are not its bytes.
ColorWindow MeasureCharacterWindow(ColumnCount count, std::string_view line, std::size_t columns);

// The color-window rule as a byte walk: from one ^C (the first at
// firstColorByte, inside the window) to the next inside the window, which
// ends a byte further out for every column it grows.
std::size_t ByteAllowance(std::string_view line, std::size_t columns, std::size_t firstColorByte);

inline ColorWindow MeasureColorWindow(ColumnCount count, std::string_view line, std::size_t columns,
                                      bool mayHoldColorByte) {
  TextFront front = FrontOf(count, line, columns);
  if (!mayHoldColorByte) return {0, front};
  // Most lines hold no code in their first columns, so their window is those.
  std::size_t first = FindColorByte(line.data(), front.bytes);
  if (first == front.bytes) return {0, front};
  std::size_t allowance = ByteAllowance(line, columns, first);
  // Where the window is ASCII (and the byte after it, which would start a
  // cluster with it), its columns are its bytes.
  if (count != ColumnCount::kBytes && !IsAscii(line.substr(0, allowance + columns + 1))) {
    return MeasureCharacterWindow(count, line, columns);
  }
  if (allowance == 0) return {0, front};
  std::size_t bytes = std::min(allowance + columns, line.size());
  return {allowance, {bytes, bytes}};
}

inline LineBreak FindLineBreak(ColumnCount count, std::string_view line, std::size_t breakPos) {
  for (std::size_t pos = breakPos; pos > 0; --pos) {
    if (IsLoneBlank(count, line, pos - 1)) return {pos - 1, pos};
  }
  return {breakPos, breakPos};
}

inline std::size_t BlanksToFill(std::size_t width, std::size_t used) { return used < width ? width - used : 0; }

inline LineCut CutLine(ReflowWindow window, std::string_view text, bool mayHoldColorByte) {
  auto columns = static_cast<std::size_t>(window.width);
  ColorWindow w = MeasureColorWindow(window.count, text, columns, mayHoldColorByte);
  if (w.front.bytes >= text.size()) {
    return {text.size(), text.size(), BlanksToFill(w.allowance + columns, w.front.columns)};
  }
  LineBreak at = FindLineBreak(window.count, text, w.front.bytes);
  // The line kept the front of its window: when the window held no color
  // code the front holds none either; otherwise the break may have cut one
  // off, so count again.
  std::string_view kept = text.substr(0, at.keep);
  std::size_t allowance = w.allowance == 0 ? 0 : MeasureColorWindow(window.count, kept, columns).allowance;
  return {at.keep, at.restFrom, BlanksToFill(allowance + columns, ColumnsOf(window.count, kept))};
}
