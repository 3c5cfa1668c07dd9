/*
 * Works out how far color codes widen a line's window, by bytes or by characters, in one forward
 * walk: a code found only moves the end outward.
 */
#include "quote/window/reflow_rules.h"

std::size_t ByteAllowance(std::string_view line, std::size_t columns, std::size_t firstColorByte) {
  std::size_t allowance = 0;
  // At 64 columns, 62 letters then ^C1^C2: the ^C at 62 moves the end to 66, which lets in the one
  // at 64, so the result is 4.
  for (std::size_t at = firstColorByte;;) {
    if (ColorCodeAt(line, at)) allowance += 2;
    std::size_t from = at + 1;
    std::size_t windowEnd = std::min(allowance + columns, line.size());
    if (from >= windowEnd) return allowance;
    at = from + FindColorByte(line.data() + from, windowEnd - from);
    if (at == windowEnd) return allowance;
  }
}

ColorWindow MeasureCharacterWindow(ColumnCount count, std::string_view line, std::size_t columns) {
  std::size_t allowance = 0;
  std::size_t column = 0;
  std::size_t at = 0;
  while (at < line.size()) {
    TextCell cell = CharacterAt(count, line, at);
    // Tested before the code is counted, so a ^C must fit in the window as it stood. A mark of no
    // columns still fits a full window.
    if (column + cell.columns > allowance + columns) break;
    if (ColorCodeAt(line, at)) allowance += 2;
    column += cell.columns;
    at += cell.length;
  }
  // The walk stopped at the first character the grown window cannot hold:
  // what it passed is the window's front.
  return {allowance, {at, column}};
}
