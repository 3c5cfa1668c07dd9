#include "quote/reflow_in_place.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "charset/columns.h"
#include "charset/utf8.h"
#include "platform/exit.h"
#include "platform/line_scan.h"
#include "platform/signals.h"
#include "quote/message_reader.h"
#include "quote/reflow.h"
#include "quote/reflow_utf8.h"

namespace {

constexpr int kLinesBetweenSignalChecks = 256;

// Carried text that gives up its front without a copy (a tail of it is
// what the next break carries on) and takes the next line at its end.
struct CarriedText {
  std::unique_ptr<char[]> bytes;
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t capacity = 0;
};

std::string_view CarriedView(const CarriedText& carry) {
  return std::string_view(carry.bytes.get() + carry.start, carry.end - carry.start);
}

bool CarriedEmpty(const CarriedText& carry) { return carry.end == carry.start; }

void ClearCarried(CarriedText& carry) { carry.start = carry.end = 0; }

struct InPlaceJob {
  const BodyFrame& frame;
  ByteWriter& quote;
  // The frame around 64 blanks, then CR LF: most lines are this with
  // their text laid over the blanks.
  std::string plainLine;
  // The carried text, kept here between message lines (at most
  // kCarryBound bytes then); while a line is quoted it may also hold the
  // line joined to it.
  CarriedText carry;
  bool carryHoldsColorByte = false;
  // UTF-8 text is measured in columns; a line that needs repair is
  // repaired into this copy.
  bool utf8 = false;
  std::string repaired;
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

// Appends piece to the carried text, moving the live text to the front or
// into a larger buffer when the end is reached.
void AppendCarried(CarriedText& carry, std::string_view piece) {
  if (carry.capacity - carry.end < piece.size()) {
    std::size_t live = carry.end - carry.start;
    if (carry.capacity - live < piece.size()) {
      std::size_t capacity = std::max({2 * carry.capacity, live + piece.size(), 2 * kCarryBound});
      std::unique_ptr<char[]> bytes(new char[capacity]);
      if (live != 0) std::memcpy(bytes.get(), carry.bytes.get() + carry.start, live);
      carry.bytes = std::move(bytes);
      carry.capacity = capacity;
    } else if (live != 0) {
      std::memmove(carry.bytes.get(), carry.bytes.get() + carry.start, live);
    }
    carry.start = 0;
    carry.end = live;
  }
  char* to = carry.bytes.get() + carry.end;
  if (piece.size() <= 256) {
    CopyShort(to, piece.data(), piece.size());
  } else {
    std::memcpy(to, piece.data(), piece.size());
  }
  carry.end += piece.size();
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

// A finished line with blanks after its text, framed.
void WriteFramedLine(InPlaceJob& job, std::string_view text, std::size_t blanks) {
  if (text.size() + blanks == kQuoteColumns) {
    char* out = WriteInPlace(job.quote, job.plainLine.size());
    CopyShort(out, job.plainLine.data(), job.plainLine.size());
    CopyShort(out + job.frame.left.size(), text.data(), text.size());
    return;
  }
  const std::string& left = job.frame.left;
  const std::string& right = job.frame.right;
  std::size_t total = left.size() + text.size() + blanks + right.size() + 2;
  if (total > kWriteBlockBytes) return WriteLongBodyLine(job, text, blanks);
  char* out = WriteInPlace(job.quote, total);
  CopyShort(out, left.data(), left.size());
  out += left.size();
  CopyShort(out, text.data(), text.size());
  out += text.size();
  for (std::size_t done = 0; done < blanks; done += kQuoteColumns) {
    CopyShort(out + done, job.plainLine.data() + left.size(), std::min(blanks - done, kQuoteColumns));
  }
  out += blanks;
  CopyShort(out, right.data(), right.size());
  out += right.size();
  out[0] = '\r';
  out[1] = '\n';
}

// Hands a finished line to the style: text padded with blanks to width.
void WriteBodyLine(InPlaceJob& job, std::string_view text, std::size_t width) {
  WriteFramedLine(job, text, text.size() < width ? width - text.size() : 0);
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

// WriteReflowed by the columns of UTF-8 text, as ReflowLineUtf8 does.
std::string_view WriteReflowedUtf8(InPlaceJob& job, std::string_view text, bool holdsColorByte) {
  std::size_t allowance = holdsColorByte ? CountColorAllowance(text) : 0;
  std::size_t width = allowance + kQuoteColumns;
  bool asciiWindow = IsAscii(text.substr(0, width + 1));
  if (!asciiWindow) {
    allowance = holdsColorByte ? CountColorAllowanceUtf8(text) : 0;
    width = allowance + kQuoteColumns;
  }
  TextFront window = asciiWindow ? TextFront{std::min(width, text.size()), std::min(width, text.size())}
                                 : MeasureFront(text, width);
  if (window.bytes >= text.size()) {
    WriteFramedLine(job, text, width - window.columns);
    return {};
  }
  LineBreak at = FindLineBreakUtf8(text, window.bytes);
  std::string_view rest = text.substr(at.restFrom);
  text = text.substr(0, at.keep);
  if (allowance != 0) allowance = (asciiWindow ? CountColorAllowance : CountColorAllowanceUtf8)(text);
  std::size_t columns = asciiWindow ? text.size() : TextColumns(text);
  width = allowance + kQuoteColumns;
  WriteFramedLine(job, text, columns < width ? width - columns : 0);
  return rest;
}

std::string_view WriteReflowedAny(InPlaceJob& job, std::string_view text, bool holdsColorByte) {
  return job.utf8 ? WriteReflowedUtf8(job, text, holdsColorByte) : WriteReflowed(job, text, holdsColorByte);
}

// The long-line and long-carry tests: bytes, or UTF-8 columns, against
// columns; only the front is measured.
bool WiderThanAny(const InPlaceJob& job, std::string_view text, std::size_t columns) {
  if (text.size() <= columns) return false;
  return !job.utf8 || FrontForColumns(text, columns) < text.size();
}

// A UTF-8 line made valid (a repaired copy when it was not).
std::string_view RepairedLine(InPlaceJob& job, std::string_view line) {
  if (!job.utf8 || IsAscii(line)) return line;
  job.repaired.assign(line);
  if (!RepairUtf8InPlace(job.repaired)) return line;
  return job.repaired;
}

// The carried text joined in front of line; line itself when none is
// carried, so an ordinary line is never copied.
std::string_view JoinCarry(InPlaceJob& job, std::string_view line) {
  if (CarriedEmpty(job.carry)) return line;
  AppendCarried(job.carry, JoinSeparator(CarriedView(job.carry).back()));
  AppendCarried(job.carry, line);
  return CarriedView(job.carry);
}

// rest (a tail of the carry, or of the message line) becomes the carry.
void KeepCarry(InPlaceJob& job, std::string_view rest, bool mayHoldColorByte) {
  CarriedText& carry = job.carry;
  if (rest.empty()) {
    ClearCarried(carry);
    job.carryHoldsColorByte = false;
    return;
  }
  const char* carried = carry.bytes.get();
  std::less_equal<const char*> atOrBefore;
  if (carried != nullptr && atOrBefore(carried + carry.start, rest.data()) &&
      atOrBefore(rest.data(), carried + carry.end)) {
    carry.start = static_cast<std::size_t>(rest.data() - carried);  // a tail of the carry itself
  } else {
    ClearCarried(carry);
    AppendCarried(carry, rest);
  }
  job.carryHoldsColorByte = mayHoldColorByte && HoldsColorByte(CarriedView(carry));
}

// QuoteMessageLine (or QuoteMessageLineUtf8) on a line in place.
void QuoteLineInPlace(InPlaceJob& job, std::string_view line, bool lineHoldsColorByte) {
  line = RepairedLine(job, WithoutContinuationMark(line));
  bool holds = false;
  std::string_view rest;
  if (WiderThanAny(job, line, kQuoteColumns - 1)) {
    // A long carry is written alone first, so the long line starts its own.
    if (WiderThanAny(job, CarriedView(job.carry), kQuoteColumns)) {
      KeepCarry(job, WriteReflowedAny(job, CarriedView(job.carry), job.carryHoldsColorByte), job.carryHoldsColorByte);
    }
    holds = job.carryHoldsColorByte || lineHoldsColorByte;
    rest = WriteReflowedAny(job, JoinCarry(job, line), holds);
  } else {
    // A short line ends the run of carried text.
    holds = job.carryHoldsColorByte || lineHoldsColorByte;
    rest = WriteReflowedAny(job, JoinCarry(job, line), holds);
    if (!rest.empty()) rest = WriteReflowedAny(job, rest, holds);
  }
  while (rest.size() > kCarryBound) rest = WriteReflowedAny(job, rest, holds);
  KeepCarry(job, rest, holds);
}

// WriteCarriedText and FlushCarry: all that is carried, line by line;
// without a range at least two lines, the second of blanks when the first
// took it all.
void WriteCarry(InPlaceJob& job, bool afterRange) {
  if (CarriedEmpty(job.carry)) return;
  std::string_view rest = WriteReflowedAny(job, CarriedView(job.carry), job.carryHoldsColorByte);
  if (!afterRange) rest = WriteReflowedAny(job, rest, job.carryHoldsColorByte);
  while (!rest.empty()) rest = WriteReflowedAny(job, rest, job.carryHoldsColorByte);
  ClearCarried(job.carry);
}

}  // namespace

namespace {

InPlaceJob StartJob(const BodyFrame& frame, bool utf8, ByteWriter& quote) {
  return InPlaceJob{frame, quote, frame.left + std::string(kQuoteColumns, ' ') + frame.right + "\r\n", {}, false, utf8, {}};
}

// A long job still ends at once on SIGTERM or a hang-up.
struct SignalLook {
  bool wanted = true;
  int untilCheck = 0;
};

void LookForSignal(SignalLook& look) {
  if (look.wanted && --look.untilCheck < 0) {
    EndIfSignalled();
    look.untilCheck = kLinesBetweenSignalChecks;
  }
}

// Every line of message to its end; what the last one carries stays in job.
void QuoteLinesToEnd(InPlaceJob& job, TextReader& message, SignalLook& look) {
  std::string_view line;
  bool holdsColorByte = false;
  while (ReadTextLineInPlace(message, line, holdsColorByte)) {
    LookForSignal(look);
    // Most lines: nothing carried, and they fit, so the re-flow leaves
    // them as they are, padded past their codes (in UTF-8 when their
    // columns are their bytes).
    std::string_view text = WithoutContinuationMark(line);
    if (CarriedEmpty(job.carry) && text.size() <= kQuoteColumns && (!job.utf8 || IsAscii(text))) {
      WriteBodyLine(job, text, (holdsColorByte ? CountColorAllowance(text) : 0) + kQuoteColumns);
    } else {
      QuoteLineInPlace(job, line, holdsColorByte);
    }
  }
}

}  // namespace

void QuoteBodyInPlace(TextReader& message, LineRange range, const BodyFrame& frame, bool utf8, ByteWriter& quote) {
  InPlaceJob job = StartJob(frame, utf8, quote);
  SignalLook look;
  if (range.finishLine != 0) {
    std::string_view line;
    bool holdsColorByte = false;
    // Line numbers past the end read as empty lines.
    for (long number = range.startLine; number <= range.finishLine; ++number) {
      LookForSignal(look);
      if (!ReadTextLineInPlace(message, line, holdsColorByte)) line = {};
      QuoteLineInPlace(job, line, holdsColorByte);
    }
    WriteCarry(job, true);
  } else {
    QuoteLinesToEnd(job, message, look);
    WriteCarry(job, false);
  }
}

void QuoteLinesInPlace(TextReader& message, const BodyFrame& frame, bool utf8, InPlaceCarry& carry,
                       ByteWriter& quote, bool checkSignals) {
  InPlaceJob job = StartJob(frame, utf8, quote);
  if (!carry.text.empty()) AppendCarried(job.carry, carry.text);
  job.carryHoldsColorByte = carry.holdsColorByte;
  SignalLook look{checkSignals};
  QuoteLinesToEnd(job, message, look);
  carry.text.assign(CarriedView(job.carry));
  carry.holdsColorByte = job.carryHoldsColorByte;
}

void WriteCarryInPlace(const InPlaceCarry& carry, const BodyFrame& frame, bool utf8, ByteWriter& quote) {
  InPlaceJob job = StartJob(frame, utf8, quote);
  if (!carry.text.empty()) AppendCarried(job.carry, carry.text);
  job.carryHoldsColorByte = carry.holdsColorByte;
  WriteCarry(job, false);
}
