/*
 * Lets the caller choose the first and last body line to quote, over a paged list of those lines.
 * ChooseLineRange draws the list and asks two questions through AskLine, which repeats each until
 * ReadNumberEntry gives an acceptable number or ESC. Keys that are not part of a number come back
 * to TurnPage during the entry, so paging does not end a question. Both answers stay in local
 * copies until the second is accepted, and SelectLines then redraws the menu from the session's
 * range and reopens the message.
 */
#include "screens/select_lines.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/ansi.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/output.h"
#include "quote/output/quote_job.h"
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
  // Held by reference: the source must live as long as the dialogue.
  const BodyLineSource& source;
  long firstShown = 1;
  NumberEntry entry;
};

void WriteRow(int row, int foreground, std::string_view text) {
  MoveTo(1, row);
  ResetColors();
  ClearToEol();
  SetForeground(foreground);
  ConsoleWrite(text);
}

// Hints and refusals share one row, so a refusal stays until the next ShowHint or ShowRefusal
// replaces it.
void ShowHint(std::string_view text) { WriteRow(kHintRow, 7, text); }
void ShowRefusal(std::string_view text) { WriteRow(kHintRow, 14, text); }

void TurnPage(LineChoice& choice, unsigned char key) {
  long count = choice.source.lineCount;
  if (count <= kListRows) return;  // one page: nothing to turn
  choice.firstShown =
      key == '-' ? PreviousPageStart(choice.firstShown, count) : NextPageStart(choice.firstShown, count);
  DrawLineList(choice.source, choice.firstShown);
}

// The question for one line, in the longest wording that leaves room on
// the row for the digits the entry takes.
std::string LinePrompt(std::string_view what, long low, long high, bool zeroAllowed, long value, int entryDigits) {
  std::string name(what);
  std::string kept = " [" + std::to_string(value) + "]: ";
  std::string lowText = std::to_string(low);
  std::string highText = std::to_string(high);
  // One column stays free after the longest entry. With 19 digits there is room for 60: "Last line
  // to quote, 1 to 2147483647 or 0 for the end [0]: " takes 58 and fits, but with 2147483647 as
  // the low end it would take 67, so the shorter wording is used.
  std::size_t room = static_cast<std::size_t>(kScreenColumns - 1 - entryDigits);
  return FirstThatFits(
      {name + " line to quote, " + lowText + " to " + highText + (zeroAllowed ? " or 0 for the end" : "") + kept,
       name + " line, " + lowText + "-" + highText + (zeroAllowed ? " or 0 = end" : "") + kept, name + " line" + kept},
      room);
}

// Asks until a value from low to high (or 0 when zeroAllowed) is given;
// false on ESC.
bool AskLine(LineChoice& choice, std::string_view what, long low, long high, bool zeroAllowed, int& value) {
  std::string range = std::to_string(low) + " to " + std::to_string(high);
  std::string prompt = LinePrompt(what, low, high, zeroAllowed, value, choice.entry.maxDigits);
  for (;;) {
    WriteRow(kPromptRow, 7, prompt);
    choice.entry.column = static_cast<int>(prompt.size()) + 1;
    choice.entry.row = kPromptRow;
    auto page = [&choice](unsigned char key) { TurnPage(choice, key); };
    if (ReadNumberEntry(choice.entry, page) == EntryEnd::kCancel) return false;
    long typed = EntryValue(choice.entry, value);
    if ((typed >= low && typed <= high) || (zeroAllowed && typed == 0)) {
      value = static_cast<int>(typed);  // high never exceeds what the range holds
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

void ChooseLineRange(const BodyLineSource& source, LineRange& range) {
  ClearBetweenBars();
  // The menu's notice about style keys would mislead here.
  DrawBarNotice("Select Lines: choose the first and the last line to quote."_cp);
  if (source.lineCount <= 0) {
    ShowNoBodyLines();
    return;
  }
  // Lines past what the range can hold cannot be named; 0 still quotes
  // to the very end.
  long highest = std::min<long>(source.lineCount, std::numeric_limits<int>::max());
  LineChoice choice{source, 1, NumberEntry{}};
  // Sized by the full line count, not by highest, so with 3000000000 lines ten digits can be typed
  // and a number too large is refused by AskLine.
  choice.entry.maxDigits = std::max(kMaxEntryDigits, DecimalDigits(source.lineCount));
  WriteRow(kTitleRow, 15, "Select Lines: the first and the last body line to quote"_cp);
  DrawLineList(source, choice.firstShown);
  ShowHint(kEntryHint);
  int first = range.startLine;
  int last = range.finishLine;
  if (!AskLine(choice, "First", 1, highest, false, first)) return;
  ShowHint(kEntryHint);
  if (!AskLine(choice, "Last", first, highest, true, last)) return;
  range.startLine = first;
  range.finishLine = last;
}

void SelectLines(QuoteSession& session) {
  ChooseLineRange(MessageBodyLines(session.messagePath, session.run->options), session.lineRange);
  // Must follow the dialogue, because the menu is drawn with the range now in the session; after
  // ESC that is the old one.
  ReturnToMenu(session);
  ConsoleWrite("␛[0;37m"_cp);
  ReopenMessage(session);
}
