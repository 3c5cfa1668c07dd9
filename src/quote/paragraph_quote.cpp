#include "quote/paragraph_quote.h"

#include <memory>

#include "charset/utf8.h"
#include "config/config.h"
#include "options/program_options.h"
#include "quote/job.h"
#include "platform/signals.h"
#include "quote/body_measure.h"
#include "quote/message_reader.h"
#include "quote/paragraph_layout.h"
#include "quote/style_set.h"

namespace {

bool QuotesUtf8(const QuoteJob& job) { return job.charset == Charset::kUtf8; }

// A framed style's body line: the text, then blanks to the frame's columns.
void HandToStyle(void* context, std::string_view line, std::size_t shown) {
  QuoteJob& job = *static_cast<QuoteJob*>(context);
  AssignText(job.bodyLine, line);
  std::size_t width = static_cast<std::size_t>(job.window.width);
  if (shown < width) AppendBlanks(job.bodyLine, width - shown);
  WriteStylePhase(job, kBodyPhase);
}

void WriteAsItStands(void* context, std::string_view line, std::size_t) {
  WriteQuoteLine(*static_cast<QuoteJob*>(context), {line});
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
  return Options().reflow.value_or(configuredReflow) == Reflow::kParagraphs;
}

void QuoteBodyByParagraphs(QuoteJob& job, LineRange range, bool prefixed) {
  auto layout = std::make_unique<ParagraphLayout>();
  LineSink sink{prefixed ? WriteAsItStands : HandToStyle, &job};
  StartLayout(*layout, WindowOf(job, prefixed), sink);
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
  FinishLayout(*layout);
}
