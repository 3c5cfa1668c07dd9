#include "quote/reflow_utf8.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "charset/columns.h"
#include "charset/utf8.h"
#include "quote/message_reader.h"
#include "quote/reflow.h"

namespace {

constexpr char kColorByte = 3;

// True when text takes more than columns columns. Only the front is
// measured, so a megabyte line costs no more than a short one; and as a
// character never takes more columns than it has bytes, a text of no more
// bytes is no wider.
bool WiderThan(std::string_view text, std::size_t columns) {
  return text.size() > columns && FrontForColumns(text, columns) < text.size();
}

void PadToColumns(TextBuffer& line, std::size_t columns) {
  std::size_t used = TextColumns(TextView(line));
  if (used < columns) AppendBlanks(line, columns - used);
}

void ReadBodyLineUtf8(QuoteJob& job) {
  ReadBodyLine(job);
  RepairUtf8InPlace(job.bodyLine.bytes);
}

}  // namespace

LineBreak FindLineBreakUtf8(std::string_view line, std::size_t breakPos) {
  for (std::size_t pos = breakPos; pos > 0; --pos) {
    if (line[pos - 1] == ' ' && CellAt(line, pos - 1).length == 1) return {pos - 1, pos};
  }
  return {breakPos, breakPos};
}

std::size_t CountColorAllowanceUtf8(std::string_view line) {
  if (std::memchr(line.data(), kColorByte, FrontForColumns(line, kQuoteColumns)) == nullptr) return 0;
  // One walk over the characters: the window grows by two columns with
  // every code found in it, so a code at its last column still counts.
  std::size_t allowance = 0;
  std::size_t column = 0;
  for (std::size_t at = 0; at < line.size();) {
    TextCell cell = CellAt(line, at);
    if (column + cell.columns > allowance + kQuoteColumns) break;
    if (line[at] == kColorByte && at + 1 < line.size() && line[at + 1] >= '0' && line[at + 1] <= '7') allowance += 2;
    column += cell.columns;
    at += cell.length;
  }
  return allowance;
}

void ReflowLineUtf8(QuoteJob& job, TextBuffer& line, TextBuffer& carry) {
  if (!TextEmpty(carry)) {
    AppendText(carry, JoinSeparator(carry.bytes.back()));
    AppendText(carry, TextView(line));
    MoveText(line, carry);
  }
  std::string_view text = TextView(line);
  // Where the window is ASCII, its columns are its bytes: the byte count
  // looks at no more than the window and the byte after it.
  job.colorAllowance = CountColorAllowance(text);
  std::size_t width = job.colorAllowance + kQuoteColumns;
  bool asciiWindow = IsAscii(text.substr(0, width + 1));
  if (!asciiWindow) {
    job.colorAllowance = CountColorAllowanceUtf8(text);
    width = job.colorAllowance + kQuoteColumns;
  }
  TextFront window = asciiWindow ? TextFront{std::min(width, text.size()), std::min(width, text.size())}
                                 : MeasureFront(text, width);
  if (window.bytes < text.size()) {
    BreakLineAt(line, carry, FindLineBreakUtf8(text, window.bytes));
    if (job.colorAllowance != 0) {
      job.colorAllowance = (asciiWindow ? CountColorAllowance : CountColorAllowanceUtf8)(TextView(line));
    }
    if (asciiWindow) {
      AppendBlanks(line, job.colorAllowance + kQuoteColumns - TextSize(line));
    } else {
      PadToColumns(line, job.colorAllowance + kQuoteColumns);
    }
  } else {
    ClearText(carry);  // the line is unchanged, and so are its allowance and columns
    AppendBlanks(line, width - window.columns);
  }
}

const ReflowMeasure kUtf8Measure{ReadBodyLineUtf8, ReflowLineUtf8, WiderThan};

void QuoteMessageLineUtf8(QuoteJob& job) { QuoteMessageLineBy(job, kUtf8Measure); }

void FlushCarryUtf8(QuoteJob& job) { FlushCarryBy(job, kUtf8Measure); }

void WriteCarriedTextUtf8(QuoteJob& job) { WriteCarriedTextBy(job, kUtf8Measure); }
