// Text from CITEMAKR.CFG drawn in a slot of fixed width (a style name in
// the menu, a color digit on the setup screen): its control bytes never
// reach the terminal. They appear in caret form ("^[" for ESC), dark on
// light gray, as Select Lines shows a message's control bytes.
#pragma once

#include <string_view>

// How the slot's own colors and the placeholder's are put in force.
struct SlotColors {
  void (*placeholder)();
  void (*text)();
};

// Writes text in width columns, cut there (a placeholder too) and filled
// with blanks; starts and ends in the slot's own colors.
void WriteSlotText(std::string_view text, int width, const SlotColors& colors);

// The same for UTF-8 text (--charset=utf-8), repaired first and fitted by
// columns, each control byte shown as a caret and a letter.
void WriteUtf8SlotText(std::string_view utf8, int width, const SlotColors& colors);
