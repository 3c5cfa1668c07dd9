#include "quote/reflow.h"

#include <algorithm>
#include <utility>

#include "platform/line_scan.h"

#include "quote/message_reader.h"
#include "quote/style_set.h"

namespace {

void HandToStyle(QuoteJob& job) { WriteStylePhase(job, kBodyPhase); }

void WriteCarriedLine(QuoteJob& job, const ReflowMeasure& measure) {
  MoveText(job.bodyLine, job.carryText);
  measure.reflowLine(job, job.bodyLine, job.carryText);
  HandToStyle(job);
}

bool WiderInBytes(std::string_view text, std::size_t columns) { return text.size() > columns; }

}  // namespace

const ReflowMeasure kByteMeasure{ReadBodyLine, ReflowLine, WiderInBytes};

void BreakLine(TextBuffer& line, TextBuffer& carry, std::size_t breakPos) {
  BreakLineAt(line, carry, FindLineBreak(TextView(line), breakPos));
}

void BreakLineAt(TextBuffer& line, TextBuffer& carry, LineBreak at) {
  std::swap(line, carry);  // the carry takes the long buffer, the line a copy of its front
  AssignText(line, TextView(carry).substr(0, at.keep));
  DropFront(carry, at.restFrom);
}

LineBreak FindLineBreak(std::string_view line, std::size_t breakPos) {
  std::size_t pos = breakPos;
  while (pos > 0 && line[pos - 1] != ' ') --pos;
  if (pos == 0) return {breakPos, breakPos};
  return {pos - 1, pos};
}

std::string_view JoinSeparator(char last) {
  bool sentenceEnd = last == '.' || last == '!' || last == '?';
  return sentenceEnd ? "  " : " ";
}

std::size_t CountColorAllowance(std::string_view line) {
  // Jumps from one ^C to the next inside the window, which grows by two
  // bytes with every code found, so a code at its last byte still counts.
  const char* bytes = line.data();
  std::size_t allowance = 0;
  std::size_t from = 0;
  for (;;) {
    std::size_t windowEnd = std::min(allowance + kQuoteColumns, line.size());
    if (from >= windowEnd) break;
    std::size_t at = from + FindColorByte(bytes + from, windowEnd - from);
    if (at == windowEnd) break;
    if (at + 1 < line.size() && line[at + 1] >= '0' && line[at + 1] <= '7') allowance += 2;
    from = at + 1;
  }
  return allowance;
}

void PadToWidth(TextBuffer& line, std::size_t width) {
  if (TextSize(line) < width) AppendBlanks(line, width - TextSize(line));
}

void ReflowLine(QuoteJob& job, TextBuffer& line, TextBuffer& carry) {
  if (!TextEmpty(carry)) {
    AppendText(carry, JoinSeparator(carry.bytes.back()));
    AppendText(carry, TextView(line));
    MoveText(line, carry);
  }
  job.colorAllowance = CountColorAllowance(TextView(line));
  std::size_t breakPos = job.colorAllowance + kQuoteColumns;
  if (TextSize(line) > breakPos) {
    BreakLine(line, carry, breakPos);
    // The line kept the front of its window: when the window held no color
    // code the front holds none either; otherwise the break may have cut
    // one off, so count again.
    if (job.colorAllowance != 0) job.colorAllowance = CountColorAllowance(TextView(line));
  } else {
    ClearText(carry);  // the line is unchanged, and so is its allowance
  }
  PadToWidth(line, job.colorAllowance + kQuoteColumns);
}

void QuoteMessageLineBy(QuoteJob& job, const ReflowMeasure& measure) {
  measure.readLine(job);
  if (measure.widerThan(TextView(job.bodyLine), kQuoteColumns - 1)) {
    // A long carry is written alone first, so the long line starts its own.
    if (measure.widerThan(TextView(job.carryText), kQuoteColumns)) {
      MoveText(job.heldLine, job.bodyLine);
      measure.reflowLine(job, job.carryText, job.overflowText);
      MoveText(job.bodyLine, job.carryText);
      HandToStyle(job);
      MoveText(job.carryText, job.overflowText);
      MoveText(job.bodyLine, job.heldLine);
    }
    measure.reflowLine(job, job.bodyLine, job.carryText);
  } else {
    // A short line ends the run of carried text.
    measure.reflowLine(job, job.bodyLine, job.carryText);
    if (!TextEmpty(job.carryText)) {
      HandToStyle(job);
      MoveText(job.bodyLine, job.carryText);
      measure.reflowLine(job, job.bodyLine, job.carryText);
    }
  }
  HandToStyle(job);
  // The bound is in bytes whatever the measure: it is about memory.
  while (TextSize(job.carryText) > kCarryBound) WriteCarriedLine(job, measure);
}

void FlushCarryBy(QuoteJob& job, const ReflowMeasure& measure) {
  if (TextEmpty(job.carryText)) return;
  WriteCarriedLine(job, measure);
  WriteCarriedLine(job, measure);
  WriteCarriedTextBy(job, measure);
}

void WriteCarriedTextBy(QuoteJob& job, const ReflowMeasure& measure) {
  while (!TextEmpty(job.carryText)) WriteCarriedLine(job, measure);
}
