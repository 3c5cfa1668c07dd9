/*
 * Runs a screen where keys step four color digits and the matching sample is redrawn at once.
 * RunColorSetup draws everything, then hands keys to HandleSetupKey until it returns false. The
 * digits are changed in place in the caller's ColorSet, so they stay changed after A or ESC; S
 * also passes them to SaveColors. The areas are laid out so that one can be redrawn without wiping
 * its neighbors, and the first drawing relies on its order where shadows and arrows overlap.
 */
#include "screens/color_setup.h"

#include "config/config.h"
#include "config/save_colors.h"
#include "platform/ansi.h"
#include "platform/control_bytes.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/output.h"
#include "screens/sample_color.h"
#include "screens/slot_text.h"

namespace {

void ShowLabelColor() {
  SetForeground(7);
  SetBackground(0);
}

void ShowPlaceholderColor() {
  SetForeground(0);
  SetBackground(7);
}

// A digit that is a control byte in CITEMAKR.CFG shows as "^": its
// placeholder cut to the digit's one column.
void WriteLabelDigit(int column, int row, char digit) {
  MoveTo(column, row);
  ShowLabelColor();
  // The view covers the one byte of the parameter, with its length given, so a zero byte is passed
  // on like any other.
  WriteSlotText(std::string_view(&digit, 1), 1, {ShowPlaceholderColor, ShowLabelColor});
}

// Sets no color of its own and uses the label color left by DrawHeaderArea. A shadow lies one
// column right and one row down: the From text fills columns 8 to 23 of row 4, so its shadow is
// column 24 and, in row 5, columns 9 to 24.
void DrawShadows() {
  MoveTo(24, 4);
  ConsoleWrite("▄"_cp);
  MoveTo(71, 4);
  ConsoleWrite("▄"_cp);
  MoveTo(9, 5);
  ConsoleWrite("▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀"_cp);
  MoveTo(65, 5);
  ConsoleWrite("▀▀▀▀▀▀▀"_cp);
}

void DrawFrameShadow() {
  MoveTo(1, 9);
  ConsoleWrite("      ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀"_cp);
  MoveTo(76, 7);
  ConsoleWrite("█"_cp);
  MoveTo(76, 8);
  ConsoleWrite("█"_cp);
}

// Must run after DrawFrameShadow, because the line in column 22 and the arrow in column 46 replace
// shadow cells in row 9.
void DrawLabels() {
  MoveTo(15, 2);
  ConsoleWrite("┌─────────── Message Header ("_cp);
  // Steps over the digit that WriteLabelDigit has already put there. The label's 29 characters
  // fill columns 15 to 43, so the digit is in column 44.
  CursorRight(1);
  ConsoleWrite(")"_cp);
  MoveTo(15, 3);
  ConsoleWriteGlyphs("▼"_cp);
  MoveTo(33, 4);
  ConsoleWrite("┌─────────── Frame ("_cp);
  CursorRight(1);
  ConsoleWrite(")"_cp);
  MoveTo(33, 5);
  ConsoleWriteGlyphs("▼"_cp);
  MoveTo(22, 8);
  ConsoleWriteGlyphs("▲"_cp);
  // Writing the arrow moved the cursor to column 23, so one down and one left puts the line right
  // below it.
  CursorDown(1);
  CursorLeft(1);
  ConsoleWrite("│"_cp);
  MoveTo(46, 9);
  ConsoleWriteGlyphs("▲"_cp);
  MoveTo(22, 10);
  ConsoleWrite("└─────────── Text ("_cp);
  CursorRight(1);
  ConsoleWrite(")   └─────────── CiteMaker! Tag ("_cp);
  CursorRight(1);
  ConsoleWrite(")"_cp);
}

void DrawKeyList() {
  MoveTo(33, 15);
  ConsoleWrite("[1] Message Header"_cp);
  MoveTo(33, 16);
  ConsoleWrite("[2] Frame"_cp);
  MoveTo(33, 17);
  ConsoleWrite("[3] Text"_cp);
  MoveTo(33, 18);
  ConsoleWrite("[4] CiteMaker! Tag"_cp);
  MoveTo(33, 20);
  ConsoleWrite("[D] Default Colors"_cp);
  MoveTo(33, 21);
  ConsoleWrite("[A] Abort Changes"_cp);
  MoveTo(33, 22);
  ConsoleWrite("[S] Save Changes"_cp);
}

// Acts on one key; false when the screen is to close.
bool HandleSetupKey(unsigned char key, ColorSet& colors, const std::string& configPath) {
  // Folds lower case to upper, for example d (100) to D (68); digits and ESC pass unchanged.
  if (key >= 'a' && key <= 'z') key = static_cast<unsigned char>(key - 32);
  switch (key) {
    case '1':
      NextColorDigit(colors.headerColor);
      DrawHeaderArea(colors);
      return true;
    case '2':
      NextColorDigit(colors.frameColor);
      DrawFrameArea(colors);
      return true;
    case '3':
      NextColorDigit(colors.textColor);
      DrawTextArea(colors);
      return true;
    case '4':
      NextColorDigit(colors.tagColor);
      DrawTagArea(colors);
      return true;
    case 'D': RestoreDefaultColors(colors); return true;
    case 'S': SaveColors(colors, configPath); return false;
    case 'A':
    case kEsc: return false;
    default: return true;
  }
}

}  // namespace

// The sample is written before the digit, because WriteLabelDigit switches to the label color. The
// other three areas follow the same order.
void DrawHeaderArea(const ColorSet& colors) {
  ApplySampleColor(colors.headerColor);
  MoveTo(8, 4);
  ConsoleWrite("From: Ada Orr #1"_cp);
  MoveTo(64, 4);
  ConsoleWrite("To: ALL"_cp);
  WriteLabelDigit(44, 2, colors.headerColor);
}

void DrawFrameArea(const ColorSet& colors) {
  ApplySampleColor(colors.frameColor);
  MoveTo(4, 6);
  ConsoleWrite("┌─┬──────────────────────────────────────────────────────────────────┬─┐"_cp);
  MoveTo(4, 7);
  ConsoleWrite("│o│"_cp);
  MoveTo(73, 7);
  ConsoleWrite("│o│"_cp);
  MoveTo(4, 8);
  // Stops at column 21 and goes on at column 23, so a redraw leaves the arrow in column 22 alone.
  // The gap from 44 to 59 belongs to the tag.
  ConsoleWrite("└─┴───────────────"_cp);
  MoveTo(23, 8);
  ConsoleWrite("────────────────────["_cp);
  MoveTo(60, 8);
  ConsoleWrite("]────────────┴─┘"_cp);
  WriteLabelDigit(53, 4, colors.frameColor);
}

void DrawTextArea(const ColorSet& colors) {
  ApplySampleColor(colors.textColor);
  MoveTo(7, 7);
  // The padding makes the text 66 columns wide, which fills the row between the frame's two edges,
  // columns 7 to 72.
  ConsoleWrite("             CiteMaker! Quote Style Color Configuration           "_cp);
  WriteLabelDigit(41, 10, colors.textColor);
}

void DrawTagArea(const ColorSet& colors) {
  ApplySampleColor(colors.tagColor);
  MoveTo(44, 8);
  ConsoleWrite(" CiteMaker! 2.3 "_cp);
  WriteLabelDigit(75, 10, colors.tagColor);
}

void RestoreDefaultColors(ColorSet& colors) {
  colors = ColorSet{};
  DrawHeaderArea(colors);
  DrawFrameArea(colors);
  DrawTextArea(colors);
  DrawTagArea(colors);
}

void RunColorSetup(ColorSet& colors, const std::string& configPath) {
  ClearScreen();
  DrawHeaderArea(colors);
  DrawShadows();
  DrawFrameArea(colors);
  DrawFrameShadow();
  DrawTextArea(colors);
  DrawTagArea(colors);
  DrawLabels();
  DrawKeyList();
  while (HandleSetupKey(GetKey(), colors, configPath)) {
  }
  ClearScreen();
}
