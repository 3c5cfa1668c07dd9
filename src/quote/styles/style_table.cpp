/*
 * Holds the fixed rows of the style table and turns them, for a run's colors, charset and window,
 * into finished frame pieces. BuildStyles goes through the rows and BuildStyle joins sides, bottom
 * rule and shadow once, so writing a line later needs only the pieces. Widths are counted in code
 * page 437 bytes, one to a column, and FramePiece takes the charset only after that. Built styles
 * and rows share one index, which both lookups by key use.
 */
#include "quote/styles/style_table.h"

#include <algorithm>
#include <array>

#include "config/config.h"
#include "platform/cp437.h"
#include "quote/styles/band_styles.h"
#include "quote/styles/card_styles.h"
#include "quote/styles/framed_styles.h"
#include "quote/styles/text_pieces.h"
#include "quote/window/reflow_window.h"

namespace {

constexpr BottomRule kPaperBottom{"└─┴"_cp, "─"_cp, "┴─┘"_cp, "["_cp, "]"_cp};
constexpr BottomRule kDoubleBottom{"╘"_cp, "═"_cp, "╛"_cp, "["_cp, "]"_cp};
// The only rule with a piece of two columns; BottomOf keeps whole pieces before the tag.
constexpr BottomRule kCheckerBottom{"", "▀▄"_cp, "▀"_cp, "▀▌"_cp, "▐"_cp, 32};
constexpr BottomRule kWindowBottom{"╚"_cp, "═"_cp, "╝"_cp, "["_cp, "]"_cp};
constexpr BottomRule kLinesBottom{"", "─"_cp, "", "["_cp, "]"_cp};
constexpr BottomRule kCardBottom{"└"_cp, "─"_cp, "┘"_cp, "["_cp, "]"_cp};

// key, sides, past the window when bare, bottom, shadow indent, header lines, header
constexpr std::array<StyleRow, kStyleCount> kStyleRows = {{
    {'1', "│o│"_cp, "│o│"_cp, 0, kPaperBottom, 3, 3, WriteComputerPaperHeader},
    {'2', "│"_cp, "│"_cp, 0, kDoubleBottom, 2, 1, WritePlainBoxHeader},
    {'3', "│"_cp, "│"_cp, 0, kDoubleBottom, 2, 4, WriteBoxHeader},
    {'4', "▀▄"_cp, "▀▄"_cp, 0, kCheckerBottom, 2, 1, WriteCheckerBoardHeader},
    {'5', "║"_cp, "░"_cp, 0, kWindowBottom, 2, 1, WriteWindowHeader},
    {'6', "", "", 5, kLinesBottom, 0, 1, WriteLinesHeader},
    {'7', "│"_cp, "│"_cp, 0, kCardBottom, 2, 3, WriteIndexCardHeader},
    {'8', "│"_cp, "│"_cp, 0, kCardBottom, 2, 3, WriteFileFolderHeader},
    {'A', "", "", 0, {}, 0, 1, WriteCustomHeader, true},
    {'B', "", "", 0, {}, 0, 1, WriteCustomHeader, true},
}};

std::size_t RowIndexOf(char key) {
  for (std::size_t i = 0; i < kStyleRows.size(); ++i) {
    if (kStyleRows[i].key == key) return i;
  }
  // The size means no such key, which both lookups turn into nullptr.
  return kStyleRows.size();
}

// columns of a rule of piece (each piece one or two columns), the odd
// column at its front (fromEnd: its last half) or at its end (its first).
std::string RuleOf(std::string_view piece, long columns, bool fromEnd) {
  if (columns <= 0) return "";
  // Bytes stand for columns here, and piece must not be empty or the divisions below would be by
  // zero.
  long size = static_cast<long>(piece.size());
  // Five columns of "▀▄" give "▄" and two whole pieces with fromEnd, else two whole pieces and
  // "▀".
  std::string odd(fromEnd ? piece.substr(piece.size() - static_cast<std::size_t>(columns % size))
                          : piece.substr(0, static_cast<std::size_t>(columns % size)));
  std::string whole = Repeat(columns / size, piece);
  return fromEnd ? odd + whole : whole + odd;
}

// The bottom rule across columns, with the version tag in it; a frame
// too narrow for the whole tag shows its front.
std::string BottomOf(const StyleRow& row, long columns, const std::string& frame, const std::string& tag) {
  const BottomRule& b = row.bottom;
  long span = columns - static_cast<long>(b.leftCorner.size() + b.rightCorner.size());
  std::string_view words = " CiteMaker! 2.3 "_cp;
  long marks = static_cast<long>(b.tagOpen.size() + b.tagClose.size());
  // In a narrow frame the words shrink, down to nothing, while the marks around them stay; clamp
  // also turns a negative remainder into zero.
  long wordColumns = std::clamp(span - marks, 0L, static_cast<long>(words.size()));
  long tagColumns = marks + wordColumns;
  long pieceColumns = static_cast<long>(b.piece.size());
  // At a window of 41 style 4 has a span of 46 and a tag of 19; of the 27 columns left, 26 go
  // before the tag as whole pieces and the odd one after it.
  long before = std::max(0L, std::min(b.ruleBeforeTag, span - tagColumns) / pieceColumns * pieceColumns);
  std::string_view end = row.shadowIndent > 0 ? "␃0█"_cp : "␃0"_cp;
  return Join({frame, b.leftCorner, RuleOf(b.piece, before, false), b.tagOpen, tag,
               words.substr(0, static_cast<std::size_t>(wordColumns)), frame, b.tagClose,
               RuleOf(b.piece, span - before - tagColumns, true), b.rightCorner, end});
}

BuiltStyle BuildStyle(const StyleRow& row, const ColorSet& colors, long window, Charset charset) {
  BuiltStyle built;
  // Points into the constant table, so copies of the built style keep a valid row.
  built.row = &row;
  built.window = window;
  built.inner = window + 2;
  built.columns = FrameColumns(row, window);
  built.widest = built.columns + (row.shadowIndent > 0 ? 1 : 0);
  built.footerLines = row.custom ? 1 : row.shadowIndent > 0 ? 2 : 1;
  // Has to come before BottomOf: a custom row's empty rule would make it divide by zero.
  if (row.custom) return built;
  // Each color piece is the whole code, ^C and the configured character.
  std::string frame = ColorCode(colors.frameColor);
  std::string text = ColorCode(colors.textColor);
  if (!row.leftSide.empty()) {
    built.left = FramePiece(Join({frame, row.leftSide, text, " "}), charset);
    built.right = FramePiece(Join({" ", frame, row.rightSide, "␃0█"_cp}), charset);
  }
  built.bottom = FramePiece(BottomOf(row, built.columns, frame, ColorCode(colors.tagColor)), charset);
  if (row.shadowIndent > 0) {
    // Style 2 at a window of 60 has 64 columns: 2 blanks and 63 blocks reach column 65, under the
    // shadow at the right side.
    built.shadow = FramePiece(Join({std::string(static_cast<std::size_t>(row.shadowIndent), ' '),
                                    Repeat(built.columns + 1 - row.shadowIndent, "▀"_cp)}),
                              charset);
  }
  return built;
}

}  // namespace

const StyleRow* StyleRowOf(char key) {
  std::size_t i = RowIndexOf(key);
  return i < kStyleRows.size() ? &kStyleRows[i] : nullptr;
}

const BuiltStyle* BuiltStyleOf(const BuiltStyles& built, char key) {
  std::size_t i = RowIndexOf(key);
  return i < kStyleRows.size() ? &built.styles[i] : nullptr;
}

// Style 1 at a window of 60 takes the 60, two blanks and two sides of 3 columns, 68 in all; style
// 6, without sides, takes 65.
long FrameColumns(const StyleRow& row, long window) {
  if (row.leftSide.empty()) return window + row.barePastWindow;
  return window + 2 + static_cast<long>(row.leftSide.size() + row.rightSide.size());
}

long BothNamesColumns() {
  // Worked out once, from the default width and not from the run's window.
  static const long room = PlainBoxNamesRoom(FrameColumns(*StyleRowOf('2'), kDefaultWidth));
  return room;
}

std::string DescribeWindow(long window) {
  // Zero means no row counted yet. A window of 60 gives 65 to 69, the shadow column included.
  long narrowest = 0, widest = 0;
  for (const StyleRow& row : kStyleRows) {
    if (row.custom) continue;
    long columns = FrameColumns(row, window) + (row.shadowIndent > 0 ? 1 : 0);
    narrowest = narrowest == 0 ? columns : std::min(narrowest, columns);
    widest = std::max(widest, columns);
  }
  return "--width=" + std::to_string(window) + ": the framed styles re-flow the message to " + std::to_string(window) +
         " columns; their lines take " + std::to_string(narrowest) + " to " + std::to_string(widest) +
         " columns with frame and shadow\n";
}

BuiltStyles BuildStyles(const ColorSet& colors, Charset charset, long window) {
  BuiltStyles built;
  for (std::size_t i = 0; i < kStyleRows.size(); ++i) {
    built.styles[i] = BuildStyle(kStyleRows[i], colors, window, charset);
  }
  return built;
}
