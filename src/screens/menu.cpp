/*
 * Draws the style menu, its prompt box and the notice bar, and repairs them after something was
 * drawn on top. DrawMenuScreen starts from a cleared screen, while RestoreMenu clears just the
 * given rows; both then use DrawMenuBox and DrawPromptBox and add the ESC label themselves. The
 * pieces share the terminal's cursor and colors: rows rely on the bold and background set by the
 * row above, and both boxes end with a color reset, after which the background must be set again.
 */
#include "screens/menu.h"

#include <string>

#include "config/config.h"
#include "options/program_options.h"
#include "platform/ansi.h"
#include "platform/cp437.h"
#include "platform/output.h"
#include "screens/slot_text.h"

namespace {

constexpr std::string_view kMenuNotice = "Press the key of a style to quote with it, or H for help."_cp;
constexpr std::string_view kLineEnd = "\r\n";

// The menu's own sequences for a name: bright cyan on light gray, and a
// control byte's placeholder dark on light gray.
void ShowNameColor() { ConsoleWrite("␛[1;36m"_cp); }
// The leading 0 takes off the bold of the name color, so the background has to be named again.
void ShowPlaceholderColor() { ConsoleWrite("␛[0;30;47m"_cp); }

// The stored names are already filled; fitting them again keeps the right
// border at column 61 even if a name arrives with another length.
void WriteName(const std::string& name, int width, Charset charset) {
  const SlotColors colors{ShowPlaceholderColor, ShowNameColor};
  if (charset == Charset::kUtf8) {
    WriteUtf8SlotText(name, width, colors);  // a UTF-8 name is fitted by columns
    return;
  }
  WriteSlotText(name, width, colors);
}

// An empty zeroText means that 0 is written as a number. DrawMenuBox uses this for the start line,
// while a finish line of 0 reads "All".
void WriteRangeText(int value, std::string_view zeroText) {
  if (value == 0 && !zeroText.empty()) {
    ConsoleWrite(zeroText);
  } else {
    ConsoleWriteNumber(value);
  }
}

// Erases in the colors in force, so the caller sets the bar's colors first. Clearing the row
// before writing removes the rest of a longer notice.
void WriteBarRow(std::string_view notice) {
  MoveTo(1, 23);
  ClearToEol();
  MoveTo(17, 23);
  ConsoleWrite(notice);
}

// Expects the cursor at the start of row 6, with bold and the gray background already on from the
// box's top border.
void DrawStyleRows(const RunContext& run) {
  ConsoleWrite("␛[20C␛[30m│ [␛[37m1␛[30m] ␛[34mComputer Paper   ␛[30m[␛[37m5␛[30m] "_cp);
  ConsoleWrite("␛[34mWindow       ␛[37m│"_cp);
  ConsoleWrite(kLineEnd);
  ConsoleWrite("␛[20C␛[30m│ [␛[37m2␛[30m] ␛[32mPlain Box        ␛[30m[␛[37m6␛[30m] "_cp);
  ConsoleWrite("␛[32mLines        ␛[37m│"_cp);
  ConsoleWrite(kLineEnd);
  ConsoleWrite("␛[20C␛[30m│ [␛[37m3␛[30m] ␛[31mBox              ␛[30m[␛[37m7␛[30m] "_cp);
  ConsoleWrite("␛[31mIndex Card   ␛[37m│"_cp);
  ConsoleWrite(kLineEnd);
  ConsoleWrite("␛[20C␛[30m│ [␛[37m4␛[30m] ␛[33mCheckerBoard     ␛[30m[␛[37m8␛[30m] "_cp);
  ConsoleWrite("␛[33mFile         ␛[37m│"_cp);
  ConsoleWrite(kLineEnd);
  ConsoleWrite("␛[20C␛[30m│ [␛[37mA␛[30m] ␛[36m"_cp);
  // 17 and 13 are the widths of the padded built-in names, such as "Computer Paper   " and "Window
  // ", so the second column and the right border line up.
  WriteName(run.config.styleA.name, 17, run.options.charset);
  ConsoleWrite("␛[30m[␛[37mB␛[30m] "_cp);
  ConsoleWrite("␛[36m"_cp);
  WriteName(run.config.styleB.name, 13, run.options.charset);
  ConsoleWrite("␛[37m│"_cp);
  ConsoleWrite(kLineEnd);
}

// Entry labels are not bold, and bold is taken off with a full reset. Each such reset therefore
// names background 47 again, or the box would lose its gray from there on.
void DrawCommandRows() {
  ConsoleWrite("␛[20C␛[30m│                                       ␛[37m│"_cp);
  ConsoleWrite(kLineEnd);
  ConsoleWrite("␛[20C␛[30m│ [␛[0;34;47mS␛[1;30m] ␛[0;34;47mSelect Lines     ␛[1;30m["_cp);
  ConsoleWrite("␛[0;34;47mP␛[1;30m] ␛[0;34;47mPreview Mode ␛[1;37m│"_cp);
  ConsoleWrite(kLineEnd);
  ConsoleWrite("␛[20C␛[30m│ [␛[0;34;47mI␛[1;30m] ␛[0;34;47mInformation      ␛[1;30m["_cp);
  ConsoleWrite("␛[0;34;47mH␛[1;30m] ␛[0;34;47mHelp         ␛[1;37m│"_cp);
  ConsoleWrite(kLineEnd);
}

}  // namespace

// Needs session.run to be set. Row 4 is overwritten but not cleared, so after a change to a
// shorter number the caller has to clear that row first.
void DrawMenuBox(const QuoteSession& session) {
  const LineRange& range = session.lineRange;
  MoveTo(23, 4);
  ConsoleWrite("␛[0;37m"_cp);
  ConsoleWrite("Start: "_cp);
  WriteRangeText(range.startLine, "");
  MoveTo(49, 4);
  ConsoleWrite("Finish: "_cp);
  WriteRangeText(range.finishLine, "All");
  MoveTo(1, 5);
  ConsoleWrite("␛[20C␛[0;1;30;47m┌───────────────────────────────────────␛[37m┐"_cp);
  ConsoleWrite(kLineEnd);
  DrawStyleRows(*session.run);
  DrawCommandRows();
  ConsoleWrite("␛[20C␛[30m└␛[37m───────────────────────────────────────┘␛[0m"_cp);
}

// Leaves the space after [ESC] blank for the caller, as the label depends on the mode.
void DrawPromptBox() {
  MoveTo(1, 17);
  ConsoleWrite("␛[12C␛[0;1;30;47m┌──────────────────────────────────────────────────────␛[37m┐"_cp);
  ConsoleWrite(kLineEnd);
  ConsoleWrite("␛[12C␛[30m│ [␛[37mESC␛[30m] ␛[37m                                               │"_cp);
  ConsoleWrite(kLineEnd);
  ConsoleWrite("␛[12C␛[30m│ ␛[37mPlease choose a quoting style:                       │"_cp);
  ConsoleWrite(kLineEnd);
  ConsoleWrite("␛[12C␛[30m└␛[37m──────────────────────────────────────────────────────┘␛[0m"_cp);
}

void DrawMenuScreen(const QuoteSession& session) {
  ClearScreen();
  SetBackground(7);
  ConsoleWrite("␛[34m"_cp);
  // Fills the rest of the top row with the gray just set, which makes the title bar.
  ClearToEol();
  MoveTo(34, 1);
  ConsoleWrite("CiteMaker! v"_cp);
  ConsoleWrite("2.3"_cp);
  WriteBarRow(kMenuNotice);
  DrawMenuBox(session);
  DrawPromptBox();
  SetBackground(7);
  MoveTo(21, 18);
  ConsoleWrite("␛[1;37m"_cp);
  ConsoleWrite("ABORT Quoting    "_cp);
  // The prompt text ends in column 44, so the cursor waits after one blank.
  MoveTo(46, 19);
}

// Clears both end rows and everything between, from column 13, where the boxes begin. The caller
// must leave the colors reset, because erasing may fill with the current background.
void RestoreMenu(const QuoteSession& session, int firstRow, int lastRow) {
  for (int row = firstRow; row <= lastRow; ++row) {
    MoveTo(13, row);
    ClearToEol();
  }
  DrawMenuBox(session);
  DrawPromptBox();
  SetBackground(7);
  if (session.previewMode) {
    // Same foreground as background: the P entry's label disappears, so
    // the caller sees which mode is on.
    SetForeground(7);
    // Has to come after DrawMenuBox, which writes this label in its visible color.
    MoveTo(48, 12);
    ConsoleWrite("Preview Mode"_cp);
  }
  MoveTo(21, 18);
  ConsoleWrite("␛[1;37m"_cp);
  // Both labels are 17 characters long, so either one fully covers the other.
  ConsoleWrite(session.previewMode ? "EXIT Preview Mode"_cp : "ABORT Quoting    "_cp);
  MoveTo(46, 19);
}

// Leaves the cursor behind the notice in row 23 and the bar's colors on, so a caller that goes on
// drawing sets its own position and colors.
void DrawBarNotice(std::string_view notice) {
  ResetColors();  // the literal blue below does not take bold off
  SetBackground(7);
  ConsoleWrite("␛[34m"_cp);
  WriteBarRow(notice);
}

void DrawMenuNotice() { DrawBarNotice(kMenuNotice); }
