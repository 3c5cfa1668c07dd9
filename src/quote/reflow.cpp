#include "quote/reflow.h"

#include <string_view>

#include "charset/utf8.h"
#include "platform/line_scan.h"
#include "quote/message_reader.h"
#include "quote/prefixed_lines.h"
#include "quote/reflow_loop.h"
#include "quote/style_set.h"

namespace {

// Where the window sends a finished line: padded into job.bodyLine for the
// style's body phase, or to the prefixed writer.
struct LineWriter {
  QuoteJob& job;
  void operator()(std::string_view text, std::size_t blanks) {
    if (job.window.outlet == LineOutlet::kPrefixed) {
      WritePrefixedText(job, text);
      return;
    }
    AssignText(job.bodyLine, text);
    AppendBlanks(job.bodyLine, blanks);
    WriteStylePhase(job, kBodyPhase);
  }
};

bool HoldsColorByte(std::string_view text) { return FindColorByte(text.data(), text.size()) != text.size(); }

// An initials style's blank or already quoted line, which is never joined
// or broken: what is carried is written first. False for other lines.
bool QuoteLineOfItsOwn(QuoteJob& job, std::string_view line) {
  if (job.window.outlet != LineOutlet::kPrefixed) return false;
  bool blank = IsBlankLine(line);
  std::size_t markEnd = blank ? 0 : QuoteMarkEnd(line);
  if (!blank && markEnd == 0) return false;
  WriteCarriedText(job);  // never joined onto a gap, so paragraphs stay apart
  if (blank) {
    WriteEmptyQuoteLine(job);
  } else {
    WriteRequotedLine(job, line, markEnd);
  }
  return true;
}

}  // namespace

void QuoteMessageLine(QuoteJob& job) {
  ReadBodyLine(job);
  if (job.window.count == ColumnCount::kUtf8) RepairUtf8InPlace(job.messageLine);
  std::string_view line = job.messageLine;
  if (QuoteLineOfItsOwn(job, line)) return;
  LineWriter writeLine{job};
  ReflowMessageLine(job.window, job.carry, line, HoldsColorByte(line), writeLine);
}

void FlushCarry(QuoteJob& job) {
  LineWriter writeLine{job};
  ReflowCarriedText(job.window, job.carry, false, writeLine);
}

void WriteCarriedText(QuoteJob& job) {
  LineWriter writeLine{job};
  ReflowCarriedText(job.window, job.carry, true, writeLine);
}
