#include "quote/reflow.h"

#include <utility>

#include "quote/message_reader.h"
#include "quote/styles.h"

namespace {

constexpr char kColorByte = 3;

bool IsSentenceEnd(char c) { return c == '.' || c == '!' || c == '?'; }

// to := from; from := empty. Swapping keeps both buffers' storage in use.
void MoveText(TextBuffer& to, TextBuffer& from) {
  std::swap(to, from);
  ClearText(from);
}

void HandToStyle(QuoteJob& job) { WriteStylePhase(job, kBodyPhase); }

// Breaks line, longer than its window that ends at breakPos, at the last
// blank inside the window; without one, the line keeps the whole window.
void BreakLine(TextBuffer& line, TextBuffer& carry, std::size_t breakPos) {
  std::size_t pos = breakPos;
  while (pos > 0 && TextAt(line, pos) != ' ') --pos;
  std::size_t keep = pos > 0 ? pos - 1 : breakPos;  // the blank belongs to neither part
  std::size_t skip = pos > 0 ? pos : breakPos;
  std::swap(line, carry);  // the carry takes the long buffer, the line a copy of its front
  AssignText(line, TextView(carry).substr(0, keep));
  DropFront(carry, skip);
}

void WriteCarriedLine(QuoteJob& job) {
  MoveText(job.bodyLine, job.carryText);
  ReflowLine(job, job.bodyLine, job.carryText);
  HandToStyle(job);
}

}  // namespace

std::size_t CountColorAllowance(std::string_view line) {
  if (line.substr(0, kQuoteColumns).find(kColorByte) == std::string_view::npos) return 0;
  std::size_t allowance = 0;
  for (std::size_t p = 1; p <= line.size(); ++p) {
    if (line[p - 1] == kColorByte && p < line.size() && line[p] >= '0' && line[p] <= '7') allowance += 2;
    if (p == allowance + kQuoteColumns) break;
  }
  return allowance;
}

void PadToWidth(TextBuffer& line, std::size_t width) {
  if (TextSize(line) < width) AppendBlanks(line, width - TextSize(line));
}

void ReflowLine(QuoteJob& job, TextBuffer& line, TextBuffer& carry) {
  if (!TextEmpty(carry)) {
    AppendText(carry, IsSentenceEnd(carry.bytes.back()) ? "  " : " ");
    AppendText(carry, TextView(line));
    MoveText(line, carry);
  }
  job.colorAllowance = CountColorAllowance(TextView(line));
  std::size_t breakPos = job.colorAllowance + kQuoteColumns;
  if (TextSize(line) > breakPos) {
    BreakLine(line, carry, breakPos);
  } else {
    ClearText(carry);
  }
  job.colorAllowance = CountColorAllowance(TextView(line));
  PadToWidth(line, job.colorAllowance + kQuoteColumns);
}

void QuoteMessageLine(QuoteJob& job) {
  ReadBodyLine(job);
  if (TextSize(job.bodyLine) >= kQuoteColumns) {
    // A long carry is written alone first, so the long line starts its own.
    if (TextSize(job.carryText) > kQuoteColumns) {
      MoveText(job.heldLine, job.bodyLine);
      ReflowLine(job, job.carryText, job.overflowText);
      MoveText(job.bodyLine, job.carryText);
      HandToStyle(job);
      MoveText(job.carryText, job.overflowText);
      MoveText(job.bodyLine, job.heldLine);
    }
    ReflowLine(job, job.bodyLine, job.carryText);
  } else {
    // A short line ends the run of carried text.
    ReflowLine(job, job.bodyLine, job.carryText);
    if (!TextEmpty(job.carryText)) {
      HandToStyle(job);
      MoveText(job.bodyLine, job.carryText);
      ReflowLine(job, job.bodyLine, job.carryText);
    }
  }
  HandToStyle(job);
}

void FlushCarry(QuoteJob& job) {
  if (TextEmpty(job.carryText)) return;
  WriteCarriedLine(job);
  WriteCarriedLine(job);
  WriteCarriedText(job);
}

void WriteCarriedText(QuoteJob& job) {
  while (!TextEmpty(job.carryText)) WriteCarriedLine(job);
}
