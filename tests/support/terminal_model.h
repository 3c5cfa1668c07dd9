// A small model of an 80x25 ANSI terminal for tests: renders the byte
// stream the program writes (cursor moves, clearing, colors, CR, LF and
// code page 437 text) into a grid of characters and attributes, so tests
// can ask what stands where and print a readable screen on failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TermAttr {
  std::uint8_t fg = 7;  // 0-7, ANSI order (0 black, 1 red, ... 4 blue, 7 white)
  std::uint8_t bg = 0;
  bool bold = false;
  bool blink = false;
  bool operator==(const TermAttr&) const = default;
};

struct TermCell {
  char ch = ' ';  // a code page 437 byte
  TermAttr attr;
  bool operator==(const TermCell&) const = default;
};

constexpr int kTermColumns = 80;
constexpr int kTermRows = 25;

struct TerminalModel {
  TermCell cells[kTermRows][kTermColumns];
  int column = 1;  // the cursor, counted from 1
  int row = 1;
  TermAttr attr;  // what the next character is written with
  bool wrapPending = false;
  int scrolls = 0;                    // lines scrolled off the top
  std::vector<std::string> oddities;  // sequences and bytes it does not know
  std::string pending;                // an escape sequence cut at the end of a feed
};

void FeedTerminal(TerminalModel& term, std::string_view bytes);
TerminalModel RenderTerminal(std::string_view bytes);

const TermCell& CellAt(const TerminalModel& term, int column, int row);
// The row's characters as UTF-8, all 80 columns.
std::string RowText(const TerminalModel& term, int row);
// The characters of columns first..last of a row as UTF-8.
std::string CellsText(const TerminalModel& term, int first, int last, int row);
// Every row, trailing blanks cut, numbered, with the cursor position.
std::string ScreenText(const TerminalModel& term);
// True when the two grids hold the same characters and attributes.
bool SameCells(const TerminalModel& a, const TerminalModel& b);
// The first cell where the grids differ, described for a failure message.
std::string FirstDifference(const TerminalModel& a, const TerminalModel& b);
