#include "screens/line_list.h"

#include <algorithm>
#include <vector>

#include "platform/ansi.h"
#include "platform/cp437.h"
#include "platform/output.h"
#include "screens/message_text.h"
#include "screens/number_entry.h"
#include "screens/screen_area.h"

namespace {

constexpr int kPageInfoRow = kListFirstRow + kListRows;

void ClearListRow(int row) {
  MoveTo(1, row);
  ResetColors();
  ClearToEol();
}

void DrawNumberedLine(int row, long number, int numberWidth, const std::string& text, Charset charset) {
  ClearListRow(row);
  SetForeground(3);
  ConsoleWrite(std::string(static_cast<std::size_t>(numberWidth - DecimalDigits(number)), ' '));
  ConsoleWriteNumber(number);
  ConsoleWrite(' ');
  TextColor color;  // every line starts plain, so a page reads the same in any order
  WriteMessageText(text, charset, kScreenColumns - numberWidth - 1, color);
}

std::string PageInfoText(long firstShown, long lastShown, long lineCount) {
  if (lineCount <= kListRows) {
    return "All " + std::to_string(lineCount) + (lineCount == 1 ? " body line is shown." : " body lines are shown.");
  }
  std::string first = std::to_string(firstShown);
  std::string last = std::to_string(lastShown);
  std::string count = std::to_string(lineCount);
  // The counts can grow to any number of digits, so shorter wordings stand ready for when the full
  // one is too wide.
  return FirstThatFits(
      {"Lines " + first + " to " + last + " of " + count + ".  Other keys: next page;  - : previous page.",
       "Lines " + first + " to " + last + " of " + count + ".  Keys: next page, - previous.",
       first + "-" + last + " of " + count + "; -: back"},
      kScreenColumns);
}

void DrawPageInfo(long firstShown, long lastShown, long lineCount) {
  ClearListRow(kPageInfoRow);
  SetForeground(7);
  ConsoleWrite(PageInfoText(firstShown, lastShown, lineCount));
}

}  // namespace

void DrawLineList(const BodyLineSource& source, long firstShown) {
  int numberWidth = DecimalDigits(source.lineCount);
  // With 40 lines, a page starting at 35 wants 40 - 35 + 1 = 6 lines. A start beyond the end gives
  // zero or less, which is raised to 0 for the read.
  long wanted = std::min<long>(kListRows, source.lineCount - firstShown + 1);
  std::vector<std::string> page = source.readPage(firstShown, static_cast<int>(std::max<long>(wanted, 0)));
  long lastShown = firstShown - 1;
  for (int i = 0; i < kListRows; ++i) {
    // The message may have shrunk since it was counted: show what is left.
    if (static_cast<std::size_t>(i) >= page.size()) {
      // Rows without a line are still cleared, as the page shown before may have filled them.
      ClearListRow(kListFirstRow + i);
      continue;
    }
    lastShown = firstShown + i;
    DrawNumberedLine(kListFirstRow + i, lastShown, numberWidth, page[static_cast<std::size_t>(i)], source.charset);
  }
  DrawPageInfo(firstShown, lastShown, source.lineCount);
}

// With 34 lines, the page at 18 is the last, since 34 - 18 = 16 is less than 17, and the next page
// is the first again.
long NextPageStart(long firstShown, long lineCount) {
  return lineCount - firstShown < kListRows ? 1 : firstShown + kListRows;
}

long PreviousPageStart(long firstShown, long lineCount) {
  if (firstShown > kListRows) return firstShown - kListRows;
  // The 1 taken off keeps a full last page from counting as one more: 34 lines give 33 / 17 = 1
  // and a start of 18. With no lines the division gives 0 and the start is 1.
  long lastPages = (lineCount - 1) / kListRows;
  return lastPages * kListRows + 1;
}

std::string FirstThatFits(std::initializer_list<std::string> wordings, std::size_t columns) {
  for (const std::string& wording : wordings) {
    if (wording.size() <= columns) return wording;
  }
  // Needs at least one wording in the list.
  return *(wordings.end() - 1);
}
