#include "quote/classic/reflow_in_place.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "charset/utf8.h"
#include "platform/exit.h"
#include "platform/line_scan.h"
#include "platform/signals.h"
#include "quote/classic/reflow_loop.h"
#include "quote/message/message_reader.h"
#include "quote/window/copy_short.h"
#include "quote/window/reflow_carry.h"

namespace {

constexpr int kLinesBetweenSignalChecks = 256;

struct InPlaceJob {
  const BodyFrame& frame;
  ByteWriter& quote;
  const ReflowWindow& window;
  std::size_t width;  // the window's, in bytes: a padded line's text and blanks
  // The frame around a window's width of blanks, then CR LF: most lines
  // are this with their text laid over the blanks.
  std::string plainLine;
  // The carried text, kept here between message lines (at most
  // kCarryBound bytes then); while a line is quoted it may also hold the
  // line joined to it.
  ReflowCarry carry;
  // A UTF-8 line that needs repair is repaired into this copy.
  std::string repaired;
};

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

// A finished line with blanks after its text, framed, as the style's body
// phase writes it.
void WriteFramedLine(InPlaceJob& job, std::string_view text, std::size_t blanks) {
  std::size_t width = job.width;
  if (text.size() + blanks == width) {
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
  for (std::size_t done = 0; done < blanks; done += width) {
    CopyShort(out + done, job.plainLine.data() + left.size(), std::min(blanks - done, width));
  }
  out += blanks;
  CopyShort(out, right.data(), right.size());
  out += right.size();
  out[0] = '\r';
  out[1] = '\n';
}

// A UTF-8 line made valid (a repaired copy when it was not).
std::string_view RepairedLine(InPlaceJob& job, std::string_view line) {
  if (job.window.count != ColumnCount::kUtf8 || IsAscii(line)) return line;
  job.repaired.assign(line);
  if (!RepairUtf8InPlace(job.repaired)) return line;
  return job.repaired;
}

InPlaceJob StartJob(const BodyFrame& frame, const ReflowWindow& window, ByteWriter& quote) {
  auto width = static_cast<std::size_t>(window.width);
  return InPlaceJob{frame, quote, window, width, frame.left + std::string(width, ' ') + frame.right + "\r\n", {}, {}};
}

// The framed line writer of the re-flow's loop.
struct FramedLineWriter {
  InPlaceJob& job;
  void operator()(std::string_view text, std::size_t blanks) { WriteFramedLine(job, text, blanks); }
};

void QuoteLine(InPlaceJob& job, std::string_view line, bool holdsColorByte) {
  FramedLineWriter writeLine{job};
  ReflowMessageLine(job.window, job.carry, RepairedLine(job, WithoutContinuationMark(line)), holdsColorByte, writeLine);
}

void WriteCarry(InPlaceJob& job, bool afterRange) {
  FramedLineWriter writeLine{job};
  ReflowCarriedText(job.window, job.carry, afterRange, writeLine);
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
    // Most lines: nothing carried, and they fit, so the window leaves them
    // as they are, padded past their codes; an ASCII line's columns are its
    // bytes, in UTF-8 too.
    std::string_view text = WithoutContinuationMark(line);
    if (CarryEmpty(job.carry) && text.size() <= job.width &&
        (job.window.count == ColumnCount::kBytes || IsAscii(text))) {
      std::size_t allowance = holdsColorByte ? MeasureColorWindow(ColumnCount::kBytes, text, job.width).allowance : 0;
      WriteFramedLine(job, text, BlanksToFill(allowance + job.width, text.size()));
    } else {
      QuoteLine(job, line, holdsColorByte);
    }
  }
}

void TakeCarry(InPlaceJob& job, const ChunkCarry& carry) {
  if (!carry.text.empty()) AppendCarry(job.carry, carry.text);
  job.carry.holdsColorByte = carry.holdsColorByte;
}

}  // namespace

void QuoteBodyInPlace(TextReader& message, LineRange range, const BodyFrame& frame, const ReflowWindow& window,
                      ByteWriter& quote) {
  InPlaceJob job = StartJob(frame, window, quote);
  SignalLook look;
  if (range.finishLine != 0) {
    std::string_view line;
    bool holdsColorByte = false;
    // Line numbers past the end read as empty lines.
    for (long number = range.startLine; number <= range.finishLine; ++number) {
      LookForSignal(look);
      if (!ReadTextLineInPlace(message, line, holdsColorByte)) line = {};
      QuoteLine(job, line, holdsColorByte);
    }
    WriteCarry(job, true);
  } else {
    QuoteLinesToEnd(job, message, look);
    WriteCarry(job, false);
  }
}

void QuoteLinesInPlace(TextReader& message, const BodyFrame& frame, const ReflowWindow& window, ChunkCarry& carry,
                       ByteWriter& quote, bool checkSignals) {
  InPlaceJob job = StartJob(frame, window, quote);
  TakeCarry(job, carry);
  SignalLook look{checkSignals};
  QuoteLinesToEnd(job, message, look);
  carry.text.assign(CarryView(job.carry));
  carry.holdsColorByte = job.carry.holdsColorByte;
}

void WriteCarryInPlace(const ChunkCarry& carry, const BodyFrame& frame, const ReflowWindow& window, ByteWriter& quote) {
  InPlaceJob job = StartJob(frame, window, quote);
  TakeCarry(job, carry);
  WriteCarry(job, false);
}
