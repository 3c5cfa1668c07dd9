// The ten quoting styles in one table. A row gives a style's frame in
// code page 437 pieces: the sides around a body line, its bottom rule with
// the version tag, its shadow, the header it draws and how many lines that
// header takes. Every width follows from the row and the window's columns,
// so a frame is changed in its row alone and a wider window is a value.
// The run builds the table once for its colors, charset and window into
// its context; the writers, the engines and the checks all read the built
// rows from there.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "options/program_options.h"

struct ColorSet;
struct QuoteJob;

// A bottom rule: corners, the rule piece (one or two columns), and the
// version tag after ruleBeforeTag columns of rule, moved left when the
// frame is too narrow for it there.
struct BottomRule {
  std::string_view leftCorner, piece, rightCorner;
  std::string_view tagOpen, tagClose;
  long ruleBeforeTag = 30;
};

struct StyleRow {
  char key;
  // The frame's sides: frame color, leftSide, text color, a blank, the
  // text, a blank, frame color, rightSide. Both empty: bare body lines.
  std::string_view leftSide, rightSide;
  // Columns the rules run past the window when there are no sides.
  long barePastWindow = 0;
  BottomRule bottom;
  // A shadow row under the frame, this many columns in; 0: none, and no
  // shadow column at the right of each line either.
  long shadowIndent = 0;
  std::size_t headerLines = 1;
  void (*writeHeader)(QuoteJob& job);
  bool custom = false;  // A and B: header and footer lines from the configuration
};

// A style as built for the run.
struct BuiltStyle {
  const StyleRow* row = nullptr;
  std::string left, right;     // around a body line's text, in the quote's charset
  std::string bottom, shadow;  // the footer lines (shadow empty: none)
  long window = 0;             // columns of text
  long inner = 0;              // the window and a blank either side
  long columns = 0;            // the frame with its sides (bare styles: their rules)
  long widest = 0;             // its widest line: the frame and the shadow's column
  std::size_t footerLines = 0;
};

// Every style as built for a run, in the table's order.
inline constexpr std::size_t kStyleCount = 10;
struct BuiltStyles {
  std::array<BuiltStyle, kStyleCount> styles;
};

// The row of key ("1"-"8", "A", "B"); nullptr for any other key.
const StyleRow* StyleRowOf(char key);
// The built style of key in built; nullptr for a key without a style.
const BuiltStyle* BuiltStyleOf(const BuiltStyles& built, char key);

// The columns a style's frame takes around a window of window columns.
long FrameColumns(const StyleRow& row, long window);

// Sender and recipient together, so that the headers that show both keep
// their fill at the default window (Plain Box's, the narrower: 45), at
// every width; a narrower frame cuts them where it draws them.
long BothNamesColumns();

// For --check-config: what a window of window columns makes of the framed
// styles' lines (one line, LF-ended).
std::string DescribeWindow(long window);

// Builds every style from colors, the quote's charset and the framed
// styles' window.
BuiltStyles BuildStyles(const ColorSet& colors, Charset charset, long window);
