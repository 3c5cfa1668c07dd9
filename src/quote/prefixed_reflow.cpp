#include "quote/prefixed_reflow.h"

#include <utility>

#include "charset/utf8.h"
#include "config/config.h"
#include "options/program_options.h"
#include "quote/initials.h"
#include "quote/message_reader.h"
#include "quote/prefixed_lines.h"
#include "quote/text_columns.h"

namespace {

bool IsSentenceEnd(char c) { return c == '.' || c == '!' || c == '?'; }

// line := its first keep bytes; carry := what follows the skip bytes.
void SplitLine(TextBuffer& line, TextBuffer& carry, std::size_t keep, std::size_t skip) {
  std::swap(line, carry);
  AssignText(line, TextView(carry).substr(0, keep));
  DropFront(carry, skip);
}

// At the last blank at or before breakPos (1-based); without one the
// line keeps the whole window and nothing is lost.
void BreakInWindow(TextBuffer& line, TextBuffer& carry, std::size_t breakPos) {
  std::size_t pos = breakPos;
  while (pos > 0 && TextAt(line, pos) != ' ') --pos;
  if (pos > 0) {
    SplitLine(line, carry, pos - 1, pos);  // the blank belongs to neither part
  } else {
    SplitLine(line, carry, breakPos, breakPos);
  }
}

// With no room left after the prefix: one word per line, never broken.
void BreakAfterFirstWord(TextBuffer& line, TextBuffer& carry) {
  std::string_view text = TextView(line);
  std::size_t word = text.find_first_not_of(' ');
  std::size_t blank = word == std::string_view::npos ? word : text.find(' ', word);
  if (blank == std::string_view::npos) {
    ClearText(carry);
    return;
  }
  SplitLine(line, carry, blank, blank + 1);
}

// The framed styles' ReflowLine within the prefix's window, unpadded.
void ReflowPrefixed(const QuoteJob& job, TextBuffer& line, TextBuffer& carry) {
  if (!TextEmpty(carry)) {
    AppendText(carry, IsSentenceEnd(carry.bytes.back()) ? "  " : " ");
    AppendText(carry, TextView(line));
    MoveText(line, carry);
  }
  if (job.window.width <= 0) {
    BreakAfterFirstWord(line, carry);
    return;
  }
  std::size_t breakPos = WindowBytes(TextView(line), static_cast<std::size_t>(job.window.width), job.window.count);
  if (TextSize(line) > breakPos) {
    BreakInWindow(line, carry, breakPos);
  } else {
    ClearText(carry);
  }
}

// Lengths against the window, which may be zero or less.
bool LongerThanWindow(const QuoteJob& job, const TextBuffer& text, long extra) {
  return static_cast<long>(TestedLength(TextView(text), job.window.count)) + extra > job.window.width;
}

void WriteCarriedLine(QuoteJob& job) {
  MoveText(job.bodyLine, job.carryText);
  ReflowPrefixed(job, job.bodyLine, job.carryText);
  WritePrefixedText(job, TextView(job.bodyLine));
}

// A line of text by the framed styles' rules: a long line is written at
// once and its end carried, a short one ends the run of carried text.
void QuoteTextLine(QuoteJob& job) {
  if (LongerThanWindow(job, job.bodyLine, 1)) {
    if (LongerThanWindow(job, job.carryText, 0)) {
      MoveText(job.heldLine, job.bodyLine);
      ReflowPrefixed(job, job.carryText, job.overflowText);
      WritePrefixedText(job, TextView(job.carryText));
      MoveText(job.carryText, job.overflowText);
      MoveText(job.bodyLine, job.heldLine);
    }
    ReflowPrefixed(job, job.bodyLine, job.carryText);
  } else {
    ReflowPrefixed(job, job.bodyLine, job.carryText);
    if (!TextEmpty(job.carryText)) {
      WritePrefixedText(job, TextView(job.bodyLine));
      MoveText(job.bodyLine, job.carryText);
      ReflowPrefixed(job, job.bodyLine, job.carryText);
    }
  }
  WritePrefixedText(job, TextView(job.bodyLine));
  while (TextSize(job.carryText) > kCarryBound) WriteCarriedLine(job);
}

std::string PrefixWithInitials(const CustomStyle& style, std::string_view initials, Charset charset) {
  std::string prefix = ExpandPrefix(*style.prefix, initials);
  if (charset == Charset::kUtf8) RepairUtf8InPlace(prefix);
  return prefix;
}

long TextColumnsAfter(const CustomStyle& style, std::string_view prefix, ColumnCount count) {
  return static_cast<long>(style.width) - static_cast<long>(ShownColumns(prefix, count));
}

}  // namespace

bool StartPrefixedQuote(QuoteJob& job) {
  if (!IsPrefixedStyle(job.chosenStyle)) return false;
  const CustomStyle& style = *CustomStyleOf(job.chosenStyle);
  job.quotePrefix = PrefixWithInitials(style, SenderInitials(job.header.fromName), job.charset);
  job.window = PrefixedWindow(job.window.count, TextColumnsAfter(style, job.quotePrefix, job.window.count));
  return true;
}

long LeastPrefixedTextColumns(const CustomStyle& style) {
  Charset charset = Options().charset;
  ColumnCount count = charset == Charset::kUtf8 ? ColumnCount::kUtf8 : ColumnCount::kBytes;
  return TextColumnsAfter(style, PrefixWithInitials(style, kWidestInitials, charset), count);
}

void QuotePrefixedLine(QuoteJob& job) {
  ReadBodyLine(job);
  if (job.charset == Charset::kUtf8) RepairUtf8InPlace(job.bodyLine.bytes);
  std::string_view line = TextView(job.bodyLine);
  if (IsBlankLine(line)) {
    WritePrefixedCarry(job);  // never joined onto the gap, so paragraphs stay apart
    WriteEmptyQuoteLine(job);
    return;
  }
  std::size_t markEnd = QuoteMarkEnd(line);
  if (markEnd != 0) {
    MoveText(job.heldLine, job.bodyLine);  // writing the carry works in bodyLine
    WritePrefixedCarry(job);
    WriteRequotedLine(job, TextView(job.heldLine), markEnd);
    return;
  }
  QuoteTextLine(job);
}

void WritePrefixedCarry(QuoteJob& job) {
  while (!TextEmpty(job.carryText)) WriteCarriedLine(job);
}
