/*
 * Gives the shared line loop the job's window and carry, and a writer that passes each finished
 * line to the style. Message lines go through in order, since each may leave text in job.carry for
 * the next; one of the two carry writers then empties it.
 */
#include "quote/classic/reflow.h"

#include <string_view>

#include "charset/utf8.h"
#include "platform/line_scan.h"
#include "quote/classic/reflow_loop.h"
#include "quote/message/message_reader.h"
#include "quote/styles/style_set.h"

namespace {

// The style's body phase takes each finished line, padded, in job.bodyLine.
struct LineWriter {
  QuoteJob& job;
  void operator()(std::string_view text, std::size_t blanks) {
    AssignText(job.bodyLine, text);
    AppendBlanks(job.bodyLine, blanks);
    WriteStylePhase(job, kBodyPhase);
  }
};

bool HoldsColorByte(std::string_view text) { return FindColorByte(text.data(), text.size()) != text.size(); }

}  // namespace

void QuoteMessageLine(QuoteJob& job) {
  ReadBodyLine(job);
  if (job.window.count == ColumnCount::kUtf8) RepairUtf8InPlace(job.messageLine);
  // Taken after the repair, which may change the string this view points into.
  std::string_view line = job.messageLine;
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
