#include "quote/reflow_rules.h"

#include <algorithm>

#include "charset/utf8.h"
#include "platform/line_scan.h"
#include "quote/column_measure.h"

namespace {

// The byte walk of the color-window rule: from one ^C to the next inside
// the window, which ends a byte further out for every column it grows.
std::size_t ByteAllowance(std::string_view line, std::size_t columns) {
  std::size_t allowance = 0;
  for (std::size_t from = 0;;) {
    std::size_t windowEnd = std::min(allowance + columns, line.size());
    if (from >= windowEnd) return allowance;
    std::size_t at = from + FindColorByte(line.data() + from, windowEnd - from);
    if (at == windowEnd) return allowance;
    if (ColorCodeAt(line, at)) allowance += 2;
    from = at + 1;
  }
}

// The same walk a character at a time, for text whose columns are not its
// bytes.
std::size_t CharacterAllowance(ColumnCount count, std::string_view line, std::size_t columns) {
  std::size_t allowance = 0;
  std::size_t column = 0;
  for (std::size_t at = 0; at < line.size();) {
    TextCell cell = CharacterAt(count, line, at);
    if (column + cell.columns > allowance + columns) break;
    if (ColorCodeAt(line, at)) allowance += 2;
    column += cell.columns;
    at += cell.length;
  }
  return allowance;
}

// With no room in the window: the first word (and any blanks before it)
// is a line, never broken.
LineCut CutAfterFirstWord(ColumnCount count, std::string_view text) {
  std::size_t at = text.find_first_not_of(' ');
  while (at < text.size() && !IsLoneBlank(count, text, at)) ++at;
  // The last word, or text of blanks alone (at is npos then), is kept whole and leaves no rest.
  if (at >= text.size()) return {text.size(), text.size(), 0};
  return {at, at + 1, 0};
}

std::size_t BlanksToFill(std::size_t width, std::size_t used) { return used < width ? width - used : 0; }

}  // namespace

std::string_view JoinSeparator(char last) {
  bool sentenceEnd = last == '.' || last == '!' || last == '?';
  return sentenceEnd ? "  " : " ";
}

ColorWindow MeasureColorWindow(ColumnCount count, std::string_view line, std::size_t columns, bool mayHoldColorByte) {
  TextFront front = FrontOf(count, line, columns);
  // Most lines hold no code in their first columns, so their window is those.
  if (!mayHoldColorByte || FindColorByte(line.data(), front.bytes) == front.bytes) return {0, front};
  // Where the window is ASCII (and the byte after it, which would start a
  // cluster with it), its columns are its bytes.
  bool bytesAreColumns = count == ColumnCount::kBytes;
  std::size_t allowance = ByteAllowance(line, columns);
  if (!bytesAreColumns && !IsAscii(line.substr(0, allowance + columns + 1))) {
    allowance = CharacterAllowance(count, line, columns);
  } else {
    bytesAreColumns = true;
  }
  if (allowance == 0) return {0, front};
  if (bytesAreColumns) {
    std::size_t bytes = std::min(allowance + columns, line.size());
    return {allowance, {bytes, bytes}};
  }
  return {allowance, FrontOf(count, line, allowance + columns)};
}

LineBreak FindLineBreak(ColumnCount count, std::string_view line, std::size_t breakPos) {
  for (std::size_t pos = breakPos; pos > 0; --pos) {
    if (line[pos - 1] == ' ' && IsLoneBlank(count, line, pos - 1)) return {pos - 1, pos};
  }
  return {breakPos, breakPos};
}

LineCut CutLine(const ReflowWindow& window, std::string_view text, bool mayHoldColorByte) {
  if (window.width <= 0) return CutAfterFirstWord(window.count, text);
  auto columns = static_cast<std::size_t>(window.width);
  ColorWindow w = MeasureColorWindow(window.count, text, columns, mayHoldColorByte);
  if (w.front.bytes >= text.size()) {
    return {text.size(), text.size(), window.padded ? BlanksToFill(w.allowance + columns, w.front.columns) : 0};
  }
  LineBreak at = FindLineBreak(window.count, text, w.front.bytes);
  if (!window.padded) return {at.keep, at.restFrom, 0};
  // The line kept the front of its window: when the window held no color
  // code the front holds none either; otherwise the break may have cut one
  // off, so count again.
  std::string_view kept = text.substr(0, at.keep);
  std::size_t allowance = w.allowance == 0 ? 0 : MeasureColorWindow(window.count, kept, columns).allowance;
  return {at.keep, at.restFrom, BlanksToFill(allowance + columns, ColumnsOf(window.count, kept))};
}
