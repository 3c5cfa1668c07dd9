/*
 * Draws a box over the menu, blocks on GetKey, then has RestoreMenu wipe the covered rows and draw
 * the menu again. A box keeps no copy of what it hides, so the menu is rebuilt from the session.
 * Rows are drawn top to bottom: WriteRow's line end brings the cursor to column 1, from which the
 * next row's move of 12 columns reaches column 13. The top row sets bold and the light gray
 * background, and later rows build on them.
 */
#include "screens/boxes.h"

#include <string_view>

#include "platform/ansi.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/output.h"
#include "screens/menu.h"

namespace {

void WriteRow(std::string_view text) {
  ConsoleWrite(text);
  ConsoleWrite("\r\n");
}

// Names neither bold nor a background, so it must follow a row that ends with both in force, as
// the heading rows above it do.
constexpr std::string_view kBlankHelpRow = "␛[12C␛[30m│                                                      ␛[37m│"_cp;
// Ends by resetting the colors, since RestoreMenu erases rows in whatever colors are in force. It
// is written without a line end, which leaves the cursor on the bottom row.
constexpr std::string_view kBoxBottom =
    "␛[12C␛[30m└␛[37m──────────────────────────────────────────────────────┘␛[0m"_cp;

void DrawInformationBox() {
  MoveTo(1, 2);
  WriteRow("␛[12C␛[0;1;30;47m┌─────────────────────[␛[37mINFORMATION␛[30m]────────────────────␛[37m┐"_cp);
  WriteRow("␛[12C␛[30m│ ␛[37mWelcome to ␛[34mCite␛[0;34;47mMaker␛[1;37m.  The premier message quoter.   │"_cp);
  WriteRow("␛[12C␛[30m│ ␛[37mSimply choose 1 of the styles that you would like to │"_cp);
  WriteRow("␛[12C␛[30m│ ␛[37muse to quote the message that you are replying to by │"_cp);
  WriteRow("␛[12C␛[30m│ ␛[37mpressing the number that corresponds to style that   │"_cp);
  WriteRow("␛[12C␛[30m│ ␛[37myou would like used.  Or press the ESC key to abort  │"_cp);
  WriteRow("␛[12C␛[30m│ ␛[37mthe quote.                                           │"_cp);
  ConsoleWrite(kBoxBottom);
}

void DrawHelpBox() {
  MoveTo(1, 5);
  WriteRow("␛[12C␛[0;1;30;47m┌────────────────────────[␛[0;34;47mHELP␛[1;30m]────────────────────────␛[37m┐"_cp);
  WriteRow("␛[12C␛[30m│ ␛[0;34;47mQuoting: ␛[1;37mSimply choose a style to quote by pressing  │"_cp);
  WriteRow("␛[12C␛[30m│          ␛[37mthe number that matches your choice.        │"_cp);
  WriteRow(kBlankHelpRow);
  WriteRow("␛[12C␛[30m│ ␛[0;34;47mRanges : ␛[1;37mInstead of quoting an entire message, you   │"_cp);
  WriteRow("␛[12C␛[30m│          ␛[37mmay set line ranges to quote.  Press S to   │"_cp);
  WriteRow("␛[12C␛[30m│          ␛[37mselect the line to start with, and the line │"_cp);
  WriteRow("␛[12C␛[30m│          ␛[37min the message to stop at.  This also sets  │"_cp);
  WriteRow("␛[12C␛[30m│          ␛[37mthe line ranges to Preview.                 │"_cp);
  WriteRow(kBlankHelpRow);
  WriteRow("␛[12C␛[30m│ ␛[0;34;47mPreview: ␛[1;37mTo see what the quoted text will look like  │"_cp);
  WriteRow("␛[12C␛[30m│          ␛[37mahead of time, choose this option.  Then,   │"_cp);
  WriteRow("␛[12C␛[30m│          ␛[37mas though you were quoting, choose a style. │"_cp);
  WriteRow("␛[12C␛[30m│          ␛[37mWhat You See Is What You Get.  Press ESC    │"_cp);
  WriteRow("␛[12C␛[30m│          ␛[37mto exit Preview Mode.                       │"_cp);
  ConsoleWrite(kBoxBottom);
}

}  // namespace

void ShowInformation(const QuoteSession& session) {
  DrawInformationBox();
  GetKey();  // any key closes the box, ESC included
  // The box fills rows 2 to 9. Rows 2 and 3 are blank in the menu, so clearing is enough there,
  // and the clearing stops short of the notice bar in row 23.
  RestoreMenu(session, 2, 22);
}

void ShowHelp(const QuoteSession& session) {
  DrawHelpBox();
  GetKey();
  // Row 20 stays: the prompt box draws the same border there.
  RestoreMenu(session, 5, 19);
}
