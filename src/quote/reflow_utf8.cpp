#include "quote/reflow_utf8.h"

#include <cstring>
#include <utility>

#include "charset/columns.h"
#include "charset/utf8.h"
#include "quote/message_reader.h"
#include "quote/reflow.h"
#include "quote/styles.h"

namespace {

constexpr char kColorByte = 3;

bool IsSentenceEnd(char c) { return c == '.' || c == '!' || c == '?'; }

void MoveText(TextBuffer& to, TextBuffer& from) {
  std::swap(to, from);
  ClearText(from);
}

void HandToStyle(QuoteJob& job) { WriteStylePhase(job, kBodyPhase); }

// Bytes of the window of text that is columns wide. Only the window is
// looked at, so a megabyte line costs no more than a short one.
std::size_t WindowBytes(std::string_view text, std::size_t columns) {
  if (text.size() <= columns && IsAscii(text)) return text.size();
  return FrontForColumns(text, columns);
}

// True when text takes more than columns columns.
bool WiderThan(std::string_view text, std::size_t columns) { return WindowBytes(text, columns) < text.size(); }

// Breaks line, wider than its window of windowBytes bytes, at the last
// blank inside the window; without one, the line keeps the whole window.
// A blank is one byte and never part of another character, so the search
// may go byte by byte.
void BreakLine(TextBuffer& line, TextBuffer& carry, std::size_t windowBytes) {
  std::size_t pos = windowBytes;
  while (pos > 0 && TextAt(line, pos) != ' ') --pos;
  std::size_t keep = pos > 0 ? pos - 1 : windowBytes;
  std::size_t skip = pos > 0 ? pos : windowBytes;
  std::swap(line, carry);
  AssignText(line, TextView(carry).substr(0, keep));
  DropFront(carry, skip);
}

void PadToColumns(TextBuffer& line, std::size_t columns) {
  std::size_t used = TextColumns(TextView(line));
  if (used < columns) AppendBlanks(line, columns - used);
}

void WriteCarriedLine(QuoteJob& job) {
  MoveText(job.bodyLine, job.carryText);
  ReflowLineUtf8(job, job.bodyLine, job.carryText);
  HandToStyle(job);
}

}  // namespace

std::size_t CountColorAllowanceUtf8(std::string_view line) {
  if (std::memchr(line.data(), kColorByte, WindowBytes(line, kQuoteColumns)) == nullptr) return 0;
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
    AppendText(carry, IsSentenceEnd(carry.bytes.back()) ? "  " : " ");
    AppendText(carry, TextView(line));
    MoveText(line, carry);
  }
  job.colorAllowance = CountColorAllowanceUtf8(TextView(line));
  std::size_t width = job.colorAllowance + kQuoteColumns;
  std::size_t windowBytes = WindowBytes(TextView(line), width);
  if (windowBytes < TextSize(line)) {
    BreakLine(line, carry, windowBytes);
    if (job.colorAllowance != 0) job.colorAllowance = CountColorAllowanceUtf8(TextView(line));
  } else {
    ClearText(carry);
  }
  PadToColumns(line, job.colorAllowance + kQuoteColumns);
}

void QuoteMessageLineUtf8(QuoteJob& job) {
  ReadBodyLine(job);
  RepairUtf8InPlace(job.bodyLine.bytes);
  if (WiderThan(TextView(job.bodyLine), kQuoteColumns - 1)) {
    if (WiderThan(TextView(job.carryText), kQuoteColumns)) {
      MoveText(job.heldLine, job.bodyLine);
      ReflowLineUtf8(job, job.carryText, job.overflowText);
      MoveText(job.bodyLine, job.carryText);
      HandToStyle(job);
      MoveText(job.carryText, job.overflowText);
      MoveText(job.bodyLine, job.heldLine);
    }
    ReflowLineUtf8(job, job.bodyLine, job.carryText);
  } else {
    ReflowLineUtf8(job, job.bodyLine, job.carryText);
    if (!TextEmpty(job.carryText)) {
      HandToStyle(job);
      MoveText(job.bodyLine, job.carryText);
      ReflowLineUtf8(job, job.bodyLine, job.carryText);
    }
  }
  HandToStyle(job);
}

void FlushCarryUtf8(QuoteJob& job) {
  if (TextEmpty(job.carryText)) return;
  WriteCarriedLine(job);
  WriteCarriedLine(job);
  WriteCarriedTextUtf8(job);
}

void WriteCarriedTextUtf8(QuoteJob& job) {
  while (!TextEmpty(job.carryText)) WriteCarriedLine(job);
}
