// The line loop of every re-flow, whichever engine reads the lines and
// wherever the finished lines go: each message line is joined to the
// carried text and cut by the window's rules (reflow_rules.h), and what is
// left is carried on. writeLine(text, blanks) takes each finished line:
// its text and the blanks that pad it.
#pragma once

#include <string_view>

#include "quote/window/column_measure.h"
#include "quote/window/reflow_carry.h"
#include "quote/window/reflow_rules.h"
#include "quote/window/reflow_window.h"

// Cuts text by the window and writes the line it keeps; returns the rest.
template <class WriteLine>
std::string_view WriteCutLine(ReflowWindow window, std::string_view text, bool mayHoldColorByte, WriteLine& writeLine) {
  LineCut cut = CutLine(window, text, mayHoldColorByte);
  writeLine(text.substr(0, cut.keep), cut.blanks);
  return text.substr(cut.restFrom);
}

// One message line (lineHoldsColorByte false: it holds no ^C): one to
// three finished lines, then one more for every kCarryBound bytes the
// carried text holds beyond the bound.
template <class WriteLine>
void ReflowMessageLine(ReflowWindow window, ReflowCarry& carry, std::string_view line, bool lineHoldsColorByte,
                       WriteLine& writeLine) {
  bool holds = false;
  std::string_view rest;
  if (WiderThan(window.count, line, window.width - 1)) {
    // A long carry is written alone first, so the long line starts its own.
    if (!CarryEmpty(carry) && WiderThan(window.count, CarryView(carry), window.width)) {
      KeepCarry(carry, WriteCutLine(window, CarryView(carry), carry.holdsColorByte, writeLine), carry.holdsColorByte);
    }
    holds = carry.holdsColorByte || lineHoldsColorByte;
    rest = WriteCutLine(window, JoinCarry(carry, line), holds, writeLine);
  } else {
    // A short line ends the run of carried text.
    holds = carry.holdsColorByte || lineHoldsColorByte;
    rest = WriteCutLine(window, JoinCarry(carry, line), holds, writeLine);
    if (!rest.empty()) rest = WriteCutLine(window, rest, holds, writeLine);
  }
  while (rest.size() > kCarryBound) rest = WriteCutLine(window, rest, holds, writeLine);
  KeepCarry(carry, rest, holds);
}

// All that is carried, line by line. After the last message line (rather
// than after a range) it writes at least two, the second of blanks when
// the first took it all.
template <class WriteLine>
void ReflowCarriedText(ReflowWindow window, ReflowCarry& carry, bool afterRange, WriteLine& writeLine) {
  if (CarryEmpty(carry)) return;
  bool holds = carry.holdsColorByte;
  std::string_view rest = WriteCutLine(window, CarryView(carry), holds, writeLine);
  if (!afterRange) rest = WriteCutLine(window, rest, holds, writeLine);
  while (!rest.empty()) rest = WriteCutLine(window, rest, holds, writeLine);
  ClearCarry(carry);
}
