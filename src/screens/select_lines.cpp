#include "screens/select_lines.h"

#include <string>

#include "console/ansi.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "console/output.h"
#include "quote/quote_job.h"
#include "screens/body_lines.h"
#include "screens/line_list.h"
#include "screens/menu.h"
#include "screens/number_entry.h"
#include "screens/screen_area.h"

namespace {

constexpr int kTitleRow = 2;
constexpr int kPromptRow = 21;
constexpr int kHintRow = 22;
constexpr std::string_view kEntryHint =
    "Digits, then Enter.  Enter alone keeps the value in brackets.  ESC cancels."_cp;

// What the dialogue works on while it runs.
struct LineChoice {
  const std::vector<std::string>& lines;
  int firstShown = 1;
  NumberEntry entry;
};

void WriteRow(int row, int foreground, std::string_view text) {
  MoveTo(1, row);
  ResetColors();
  ClearToEol();
  SetForeground(foreground);
  ConsoleWrite(text);
}

void ShowHint(std::string_view text) { WriteRow(kHintRow, 7, text); }
void ShowRefusal(std::string_view text) { WriteRow(kHintRow, 14, text); }

void TurnPage(LineChoice& choice, unsigned char key) {
  int count = static_cast<int>(choice.lines.size());
  if (count <= kListRows) return;  // one page: nothing to turn
  choice.firstShown = key == '-' ? PreviousPageStart(choice.firstShown, count)
                                 : NextPageStart(choice.firstShown, count);
  DrawLineList(choice.lines, choice.firstShown);
}

std::string NumberText(int value) { return std::to_string(value); }

// Asks until a value from low to high (or 0 when zeroAllowed) is given;
// false on ESC.
bool AskLine(LineChoice& choice, std::string_view what, int low, int high, bool zeroAllowed, int& value) {
  std::string range = NumberText(low) + " to " + NumberText(high);
  std::string prompt = std::string(what) + " line to quote, " + range +
                       (zeroAllowed ? " or 0 for the end" : "") + " [" + NumberText(value) + "]: ";
  for (;;) {
    WriteRow(kPromptRow, 7, prompt);
    choice.entry.column = static_cast<int>(prompt.size()) + 1;
    choice.entry.row = kPromptRow;
    auto page = [&choice](unsigned char key) { TurnPage(choice, key); };
    if (ReadNumberEntry(choice.entry, page) == EntryEnd::kCancel) return false;
    int typed = EntryValue(choice.entry, value);
    if ((typed >= low && typed <= high) || (zeroAllowed && typed == 0)) {
      value = typed;
      return true;
    }
    ShowRefusal(zeroAllowed ? "Please enter 0, or a line number from " + range + "."
                            : "Please enter a line number from " + range + ".");
  }
}

void ShowNoBodyLines() {
  WriteRow(kTitleRow, 15, "Select Lines"_cp);
  WriteRow(kTitleRow + 2, 7, "This message has no body lines, so there is no range to choose."_cp);
  ShowHint("Press any key to return to the menu."_cp);
  GetKey();
}

}  // namespace

void ChooseLineRange(const std::vector<std::string>& lines, LineRange& range) {
  ClearBetweenBars();
  // The menu's notice about style keys would mislead here.
  DrawBarNotice("Select Lines: choose the first and the last line to quote."_cp);
  if (lines.empty()) {
    ShowNoBodyLines();
    return;
  }
  int count = static_cast<int>(lines.size());
  LineChoice choice{lines, 1, NumberEntry{}};
  WriteRow(kTitleRow, 15, "Select Lines: the first and the last body line to quote"_cp);
  DrawLineList(lines, choice.firstShown);
  ShowHint(kEntryHint);
  int first = range.startLine;
  int last = range.finishLine;
  if (!AskLine(choice, "First", 1, count, false, first)) return;
  ShowHint(kEntryHint);
  if (!AskLine(choice, "Last", first, count, true, last)) return;
  range.startLine = first;
  range.finishLine = last;
}

void SelectLines(QuoteSession& session) {
  ChooseLineRange(LoadBodyLines(session.messagePath), session.lineRange);
  ReturnToMenu(session);
  ConsoleWrite("␛[0;37m"_cp);
  ReopenMessage(session);
}
