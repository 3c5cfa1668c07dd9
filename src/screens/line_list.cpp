#include "screens/line_list.h"

#include "console/ansi.h"
#include "console/cp437.h"
#include "console/output.h"
#include "screens/message_text.h"

namespace {

constexpr int kScreenColumns = 80;
constexpr int kPageInfoRow = kListFirstRow + kListRows;

int DigitCount(int value) {
  int digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

void DrawNumberedLine(int row, int number, int numberWidth, const std::string& text) {
  MoveTo(1, row);
  ResetColors();
  ClearToEol();
  SetForeground(3);
  ConsoleWrite(std::string(static_cast<std::size_t>(numberWidth - DigitCount(number)), ' '));
  ConsoleWriteNumber(number);
  ConsoleWrite(' ');
  TextColor color;  // every line starts plain, so a page reads the same in any order
  WriteMessageText(text, kScreenColumns - numberWidth - 1, color);
}

void DrawPageInfo(int firstShown, int lastShown, int lineCount) {
  MoveTo(1, kPageInfoRow);
  ResetColors();
  ClearToEol();
  SetForeground(7);
  if (lineCount <= kListRows) {
    ConsoleWrite("All "_cp);
    ConsoleWriteNumber(lineCount);
    ConsoleWrite(lineCount == 1 ? " body line is shown."_cp : " body lines are shown."_cp);
    return;
  }
  ConsoleWrite("Lines "_cp);
  ConsoleWriteNumber(firstShown);
  ConsoleWrite(" to "_cp);
  ConsoleWriteNumber(lastShown);
  ConsoleWrite(" of "_cp);
  ConsoleWriteNumber(lineCount);
  ConsoleWrite(".  Other keys: next page;  - : previous page."_cp);
}

}  // namespace

void DrawLineList(const std::vector<std::string>& lines, int firstShown) {
  int lineCount = static_cast<int>(lines.size());
  int numberWidth = DigitCount(lineCount);
  int lastShown = firstShown - 1;
  for (int i = 0; i < kListRows; ++i) {
    int number = firstShown + i;
    if (number > lineCount) {
      MoveTo(1, kListFirstRow + i);
      ResetColors();
      ClearToEol();
      continue;
    }
    DrawNumberedLine(kListFirstRow + i, number, numberWidth, lines[static_cast<std::size_t>(number - 1)]);
    lastShown = number;
  }
  DrawPageInfo(firstShown, lastShown, lineCount);
}

int NextPageStart(int firstShown, int lineCount) {
  int next = firstShown + kListRows;
  return next > lineCount ? 1 : next;
}

int PreviousPageStart(int firstShown, int lineCount) {
  if (firstShown > kListRows) return firstShown - kListRows;
  int lastPages = (lineCount - 1) / kListRows;
  return lastPages * kListRows + 1;
}
