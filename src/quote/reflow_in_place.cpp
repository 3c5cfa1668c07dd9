#include "quote/reflow_in_place.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "console/exit.h"
#include "console/line_scan.h"
#include "quote/message_reader.h"
#include "quote/reflow.h"

namespace {

constexpr int kLinesBetweenSignalChecks = 256;

struct InPlaceJob {
  const BodyFrame& frame;
  ByteWriter& quote;
  // The frame around 64 blanks, then CR LF: most lines are this with
  // their text laid over the blanks.
  std::string plainLine;
  // The carried text, kept here between message lines (at most
  // kCarryBound bytes then); while a line is quoted it may also hold the
  // line joined to it.
  std::string carry;
  bool carryHoldsColorByte = false;
};

bool HoldsColorByte(std::string_view text) { return FindColorByte(text.data(), text.size()) != text.size(); }

// memcpy for the short runs of a quote line, without the call: a line
// costs a few of these, and the library's memcpy spends as long choosing
// its path as copying them.
inline void CopyShort(char* to, const char* from, std::size_t n) {
  if (n >= 16) {
    for (std::size_t i = 0; i + 16 < n; i += 16) __builtin_memcpy(to + i, from + i, 16);
    __builtin_memcpy(to + n - 16, from + n - 16, 16);  // the last 16, overlapping
  } else if (n >= 8) {
    __builtin_memcpy(to, from, 8);
    __builtin_memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    __builtin_memcpy(to, from, 4);
    __builtin_memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

// A line too long for the write block goes out piece by piece.
void WriteLongBodyLine(InPlaceJob& job, std::string_view text, std::size_t blanks) {
  WriteBytes(job.quote, job.frame.left);
  WriteBytes(job.quote, text);
  for (; blanks > 0;) {
    std::size_t n = std::min(blanks, kWriteBlockBytes);
    std::memset(WriteInPlace(job.quote, n), ' ', n);
    blanks -= n;
  }
  WriteBytes(job.quote, job.frame.right);
  WriteBytes(job.quote, "\r\n");
}

// Hands a finished line to the style: text padded with blanks to width.
void WriteBodyLine(InPlaceJob& job, std::string_view text, std::size_t width) {
  if (width == kQuoteColumns && text.size() <= kQuoteColumns) {
    char* out = WriteInPlace(job.quote, job.plainLine.size());
    CopyShort(out, job.plainLine.data(), job.plainLine.size());
    CopyShort(out + job.frame.left.size(), text.data(), text.size());
    return;
  }
  const std::string& left = job.frame.left;
  const std::string& right = job.frame.right;
  std::size_t blanks = text.size() < width ? width - text.size() : 0;
  std::size_t total = left.size() + text.size() + blanks + right.size() + 2;
  if (total > kWriteBlockBytes) return WriteLongBodyLine(job, text, blanks);
  char* out = WriteInPlace(job.quote, total);
  std::memcpy(out, left.data(), left.size());
  out += left.size();
  std::memcpy(out, text.data(), text.size());
  out += text.size();
  std::memset(out, ' ', blanks);
  out += blanks;
  std::memcpy(out, right.data(), right.size());
  out += right.size();
  out[0] = '\r';
  out[1] = '\n';
}

// ReflowLine with nothing to join, and the line handed to the style:
// returns the rest that the break carries on (a tail of text).
std::string_view WriteReflowed(InPlaceJob& job, std::string_view text, bool holdsColorByte) {
  std::size_t allowance = holdsColorByte ? CountColorAllowance(text) : 0;
  std::size_t breakPos = allowance + kQuoteColumns;
  std::string_view rest;
  if (text.size() > breakPos) {
    LineBreak at = FindLineBreak(text, breakPos);
    rest = text.substr(at.restFrom);
    text = text.substr(0, at.keep);
    if (allowance != 0) allowance = CountColorAllowance(text);
  }
  WriteBodyLine(job, text, allowance + kQuoteColumns);
  return rest;
}

// The carried text joined in front of line; line itself when none is
// carried, so an ordinary line is never copied.
std::string_view JoinCarry(InPlaceJob& job, std::string_view line) {
  if (job.carry.empty()) return line;
  job.carry.append(JoinSeparator(job.carry.back()));
  job.carry.append(line);
  return job.carry;
}

// rest (a tail of the carry, or of the message line) becomes the carry.
void KeepCarry(InPlaceJob& job, std::string_view rest, bool mayHoldColorByte) {
  if (rest.empty()) {
    job.carry.clear();
    job.carryHoldsColorByte = false;
    return;
  }
  const char* carried = job.carry.data();
  std::less_equal<const char*> atOrBefore;
  if (atOrBefore(carried, rest.data()) && atOrBefore(rest.data(), carried + job.carry.size())) {
    job.carry.erase(0, static_cast<std::size_t>(rest.data() - carried));
  } else {
    job.carry.assign(rest);
  }
  job.carryHoldsColorByte = mayHoldColorByte && HoldsColorByte(job.carry);
}

// QuoteMessageLine on a line in place.
void QuoteLineInPlace(InPlaceJob& job, std::string_view line, bool lineHoldsColorByte) {
  line = WithoutContinuationMark(line);
  bool holds = false;
  std::string_view rest;
  if (line.size() >= kQuoteColumns) {
    // A long carry is written alone first, so the long line starts its own.
    if (job.carry.size() > kQuoteColumns) {
      KeepCarry(job, WriteReflowed(job, job.carry, job.carryHoldsColorByte), job.carryHoldsColorByte);
    }
    holds = job.carryHoldsColorByte || lineHoldsColorByte;
    rest = WriteReflowed(job, JoinCarry(job, line), holds);
  } else {
    // A short line ends the run of carried text.
    holds = job.carryHoldsColorByte || lineHoldsColorByte;
    rest = WriteReflowed(job, JoinCarry(job, line), holds);
    if (!rest.empty()) rest = WriteReflowed(job, rest, holds);
  }
  while (rest.size() > kCarryBound) rest = WriteReflowed(job, rest, holds);
  KeepCarry(job, rest, holds);
}

// WriteCarriedText and FlushCarry: all that is carried, line by line;
// without a range at least two lines, the second of blanks when the first
// took it all.
void WriteCarry(InPlaceJob& job, bool afterRange) {
  if (job.carry.empty()) return;
  std::string_view rest = WriteReflowed(job, job.carry, job.carryHoldsColorByte);
  if (!afterRange) rest = WriteReflowed(job, rest, job.carryHoldsColorByte);
  while (!rest.empty()) rest = WriteReflowed(job, rest, job.carryHoldsColorByte);
  job.carry.clear();
}

}  // namespace

void QuoteBodyInPlace(TextReader& message, LineRange range, const BodyFrame& frame, ByteWriter& quote) {
  InPlaceJob job{frame, quote, frame.left + std::string(kQuoteColumns, ' ') + frame.right + "\r\n", {}, false};
  std::string_view line;
  bool holdsColorByte = false;
  int untilSignalCheck = 0;
  // A long job still ends at once on SIGTERM or a hang-up.
  auto checkSignals = [&] {
    if (--untilSignalCheck < 0) {
      EndIfSignalled();
      untilSignalCheck = kLinesBetweenSignalChecks;
    }
  };
  if (range.finishLine != 0) {
    // Line numbers past the end read as empty lines.
    for (long number = range.startLine; number <= range.finishLine; ++number) {
      checkSignals();
      if (!ReadTextLineInPlace(message, line, holdsColorByte)) line = {};
      QuoteLineInPlace(job, line, holdsColorByte);
    }
    WriteCarry(job, true);
  } else {
    while (ReadTextLineInPlace(message, line, holdsColorByte)) {
      checkSignals();
      QuoteLineInPlace(job, line, holdsColorByte);
    }
    WriteCarry(job, false);
  }
}
