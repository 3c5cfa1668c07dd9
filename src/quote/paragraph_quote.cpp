/*
 * Feeds the quote's body line by line through the paragraph layout and writes the lines that come
 * out. Each line is read into the job, repaired when the charset is UTF-8, and passed to the
 * layout, which may hold it until later lines decide its place. Output therefore lags behind
 * input, and the run must end with FinishLayout. The sink chosen at the start either frames and
 * pads a finished line or writes it bare.
 */
#include "quote/paragraph_quote.h"

#include <algorithm>
#include <memory>
#include <string>

#include "charset/utf8.h"
#include "config/config.h"
#include "options/program_options.h"
#include "quote/job.h"
#include "platform/signals.h"
#include "quote/body_measure.h"
#include "quote/message_reader.h"
#include "quote/paragraph_layout.h"
#include "quote/body_frames.h"

namespace {

bool QuotesUtf8(const QuoteJob& job) { return job.charset == Charset::kUtf8; }

// Where a framed style's lines go: between the pieces of its frame, padded
// with blanks to the frame's columns.
struct FramedOutlet {
  QuoteJob* job = nullptr;
  BodyFrame frame;
  std::string blanks;  // the frame's columns of them
};

void WriteInFrame(void* context, std::string_view line, std::size_t shown) {
  FramedOutlet& outlet = *static_cast<FramedOutlet*>(context);
  // Cuts the padding from the ready-made blanks: with 64 of them and 10 columns shown, 54 remain.
  // The min keeps substr from throwing when a line shows more columns than the frame has.
  std::string_view pad = std::string_view(outlet.blanks).substr(std::min(shown, outlet.blanks.size()));
  WriteQuoteLine(*outlet.job, {outlet.frame.left, line, pad, outlet.frame.right});
}

void WriteAsItStands(void* context, std::string_view line, std::size_t) {
  WriteQuoteLine(*static_cast<FramedOutlet*>(context)->job, {line});
}

LayoutWindow WindowOf(const QuoteJob& job, bool prefixed) {
  LayoutWindow window;
  window.width = static_cast<std::size_t>(job.window.width);
  window.utf8 = QuotesUtf8(job);
  window.dropControlLines = job.dropControlLines;
  if (prefixed) {
    window.width = static_cast<std::size_t>(CustomStyleOf(job.chosenStyle)->width);
    window.ownPrefix = job.quotePrefix;
    window.initials = true;
  }
  return window;
}

void LayOutNextLine(QuoteJob& job, ParagraphLayout& layout) {
  ReadBodyLine(job);
  if (QuotesUtf8(job)) RepairUtf8InPlace(job.messageLine);
  LayoutLine(layout, job.messageLine);
}

}  // namespace

bool UsesParagraphRules(char chosenStyle) {
  if (IsPrefixedStyle(chosenStyle)) return true;
  // A reflow given in the options wins over the configured one.
  return Options().reflow.value_or(configuredReflow) == Reflow::kParagraphs;
}

void QuoteBodyByParagraphs(QuoteJob& job, LineRange range, bool prefixed) {
  auto layout = std::make_unique<ParagraphLayout>();
  FramedOutlet outlet;
  outlet.job = &job;
  // A key without a style writes no body line, nor any other.
  if (!prefixed) {
    if (!FindBodyFrame(job.chosenStyle, outlet.frame)) return;
    outlet.blanks.assign(static_cast<std::size_t>(job.window.width), ' ');
  }
  LineSink sink{prefixed ? WriteAsItStands : WriteInFrame, &outlet};
  StartLayout(*layout, WindowOf(job, prefixed), sink);
  // A finishLine of 0 means no range. Otherwise line only counts: reading starts where the message
  // stands, so 3 to 5 reads three lines.
  if (range.finishLine != 0) {
    // Line numbers past the end read as empty lines.
    for (long line = range.startLine; line <= range.finishLine && !job.sink->stopped; ++line) {
      EndIfSignalled();
      LayOutNextLine(job, *layout);
    }
  } else {
    while (!job.sink->stopped && !AtBodyEnd(job)) {
      EndIfSignalled();
      LayOutNextLine(job, *layout);
    }
  }
  // Writes the lines still held for lookahead and the open paragraph.
  FinishLayout(*layout);
}
