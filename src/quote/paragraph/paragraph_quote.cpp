#include "quote/paragraph/paragraph_quote.h"

#include <algorithm>
#include <memory>
#include <string>

#include "charset/utf8.h"
#include "config/config.h"
#include "options/program_options.h"
#include "platform/signals.h"
#include "quote/chunks/body_chunks.h"
#include "quote/message/message_reader.h"
#include "quote/paragraph/paragraph_layout.h"
#include "quote/paragraph/paragraph_survey.h"
#include "quote/styles/body_frames.h"
#include "quote/styles/job.h"
#include "quote/window/column_measure.h"

namespace {

// What every line of the body is written with, on whichever thread.
struct ParagraphBody {
  LayoutWindow window;
  bool prefixed = false;  // an initials style: each line after its prefix
  BodyFrame frame;        // a framed style: its lines between these pieces,
  std::string blanks;     // padded with blanks to the frame's columns
  Charset charset = Charset::kCp437;
  // What a first pass over the body found; null when the message could
  // not be read twice.
  const MessageSurvey* survey = nullptr;
};

// Where a job's lines go.
struct Outlet {
  QuoteJob* job = nullptr;
  const ParagraphBody* body = nullptr;
  bool lineBegun = false;  // a front of the line is written (framed: with the frame's left)
};

void WriteInFrame(void* context, std::string_view line, std::size_t shown) {
  Outlet& outlet = *static_cast<Outlet*>(context);
  const ParagraphBody& body = *outlet.body;
  std::string_view pad = std::string_view(body.blanks).substr(std::min(shown, body.blanks.size()));
  std::string_view left = outlet.lineBegun ? std::string_view() : std::string_view(body.frame.left);
  outlet.lineBegun = false;
  WriteQuoteLine(*outlet.job, {left, line, pad, body.frame.right});
}

void WriteFrontInFrame(void* context, std::string_view front) {
  Outlet& outlet = *static_cast<Outlet*>(context);
  std::string_view left = outlet.lineBegun ? std::string_view() : std::string_view(outlet.body->frame.left);
  outlet.lineBegun = true;
  WriteQuoteLineFront(*outlet.job, {left, front});
}

void WriteAsItStands(void* context, std::string_view line, std::size_t) {
  WriteQuoteLine(*static_cast<Outlet*>(context)->job, {line});
}

void WriteFrontAsItStands(void* context, std::string_view front) {
  WriteQuoteLineFront(*static_cast<Outlet*>(context)->job, {front});
}

LayoutWindow WindowOf(const QuoteJob& job, bool prefixed) {
  LayoutWindow window;
  window.room = job.window;
  window.dropControlLines = job.dropControlLines;
  if (prefixed) {
    window.ownPrefix = job.quotePrefix;
    window.initials = true;
  }
  return window;
}

// False for a key without a style, which writes no body line, nor any other.
bool MakeParagraphBody(const QuoteJob& job, bool prefixed, ParagraphBody& body) {
  body.window = WindowOf(job, prefixed);
  body.prefixed = prefixed;
  body.charset = job.charset;
  if (prefixed) return true;
  body.blanks.assign(static_cast<std::size_t>(job.window.width), ' ');
  return FindBodyFrame(job.run->styles, job.chosenStyle, body.frame);
}

void StartBodyLayout(ParagraphLayout& layout, const ParagraphBody& body, Outlet& outlet, const ChunkCarry& carry) {
  StartLayout(layout, body.window,
              {body.prefixed ? WriteAsItStands : WriteInFrame, &outlet,
               body.prefixed ? WriteFrontAsItStands : WriteFrontInFrame},
              body.survey);
  ParagraphState& state = layout.state;
  state.inSignature = carry.inSignature;
  state.signatureKey = carry.signatureKey;
  state.afterOrigin = carry.afterOrigin;
  state.inHunk = carry.inHunk;
  state.hunkKey = carry.hunkKey;
}

void LeaveCarry(const ParagraphLayout& layout, ChunkCarry& carry) {
  const ParagraphState& state = layout.state;
  carry.inSignature = state.inSignature;
  carry.signatureKey = state.signatureKey;
  carry.afterOrigin = state.afterOrigin;
  carry.inHunk = state.inHunk;
  carry.hunkKey = state.hunkKey;
}

void ReadNextLine(QuoteJob& job) {
  ReadBodyLine(job);
  if (job.charset == Charset::kUtf8) RepairUtf8InPlace(job.messageLine);
}

void LayOutNextLine(QuoteJob& job, ParagraphLayout& layout) {
  ReadNextLine(job);
  LayoutLine(layout, job.messageLine);
}

// The first pass: the body lines of range read once and surveyed, and the
// message read again from where it stood. False when it cannot be.
bool SurveyBody(QuoteJob& job, LineRange range, MessageSurvey& survey) {
  TextPlace place;
  if (!MarkTextPlace(*job.message, place)) return false;
  bool utf8 = job.charset == Charset::kUtf8;
  if (range.finishLine != 0) {
    for (long line = range.startLine; line <= range.finishLine; ++line) {
      EndIfSignalled();
      ReadNextLine(job);
      SurveyLine(survey, job.messageLine, utf8);
    }
  } else {
    while (!AtBodyEnd(job)) {
      EndIfSignalled();
      ReadNextLine(job);
      SurveyLine(survey, job.messageLine, utf8);
    }
  }
  ReturnToTextPlace(*job.message, place);
  return true;
}

// Lays out the lines of job's message to its end; returns how many.
std::size_t LayOutToEnd(QuoteJob& job, ParagraphLayout& layout, bool checkSignals) {
  std::size_t lines = 0;
  while (!job.sink->stopped && !AtBodyEnd(job)) {
    if (checkSignals) EndIfSignalled();
    LayOutNextLine(job, layout);
    ++lines;
  }
  return lines;
}

// A chunk of the body (body_chunks.h): its own lines laid out and written,
// those after it read only as far as they decide its last lines.
void QuoteParagraphChunk(const void* context, ChunkText text, ChunkCarry& carry, ByteWriter& writer,
                         bool onMainThread) {
  const ParagraphBody& body = *static_cast<const ParagraphBody*>(context);
  QuoteSink sink;
  sink.file = &writer;
  QuoteJob job;
  job.charset = body.charset;
  job.dropControlLines = body.window.dropControlLines;
  job.sink = &sink;
  Outlet outlet{&job, &body};
  auto layout = std::make_unique<ParagraphLayout>();
  StartBodyLayout(*layout, body, outlet, carry);
  TextReader lines = TextReaderOwningBytes(std::move(text.input), FileRole::kMessage);
  job.message = &lines;
  layout->stopAfter = LayOutToEnd(job, *layout, onMainThread);
  text.input = std::move(lines.buffer);  // kept for a second quote
  TextReader ahead = TextReaderOwningBytes(std::move(text.lookahead), FileRole::kMessage);
  job.message = &ahead;
  while (layout->laidOut < layout->stopAfter && !AtBodyEnd(job)) LayOutNextLine(job, *layout);
  text.lookahead = std::move(ahead.buffer);
  // At the body's end its last lines are decided as the end decides them,
  // and the last paragraph is closed.
  if (text.bodyEnds) FinishLayout(*layout);
  LeaveCarry(*layout, carry);
}

// The whole body on threads; what they leave, in one pass.
void QuoteBodyInChunks(QuoteJob& job, const ParagraphBody& body, const BodyChunking& chunking) {
  // Its chunks take longer than the classic rules' to quote: two for each
  // thread keep the workers busy.
  ChunkRules rules{&body, kLayoutLookahead, 2, QuoteParagraphChunk};
  ChunkCarry carry;
  QuoteChunksInParallel(*job.message, rules, *job.sink->file, chunking, carry);
  Outlet outlet{&job, &body};
  auto layout = std::make_unique<ParagraphLayout>();
  StartBodyLayout(*layout, body, outlet, carry);
  LayOutToEnd(job, *layout, true);
  FinishLayout(*layout);
}

}  // namespace

bool UsesParagraphRules(const RunContext& run, char chosenStyle) {
  if (IsPrefixedStyle(run.config, chosenStyle)) return true;
  return run.reflow == Reflow::kParagraphs;
}

void QuoteBodyByParagraphsInChunks(QuoteJob& job, bool prefixed, const BodyChunking& chunking) {
  ParagraphBody body;
  if (!MakeParagraphBody(job, prefixed, body)) return;
  // Every chunk is given what the first pass saw of the whole body.
  MessageSurvey survey;
  if (SurveyBody(job, LineRange{}, survey)) body.survey = &survey;
  QuoteBodyInChunks(job, body, chunking);
}

void QuoteBodyByParagraphs(QuoteJob& job, LineRange range, bool prefixed) {
  ParagraphBody body;
  if (!MakeParagraphBody(job, prefixed, body)) return;
  MessageSurvey survey;
  if (SurveyBody(job, range, survey)) body.survey = &survey;
  Outlet outlet{&job, &body};
  auto layout = std::make_unique<ParagraphLayout>();
  StartBodyLayout(*layout, body, outlet, {});
  if (range.finishLine != 0) {
    // Line numbers past the end read as empty lines.
    for (long line = range.startLine; line <= range.finishLine && !job.sink->stopped; ++line) {
      EndIfSignalled();
      LayOutNextLine(job, *layout);
    }
  } else {
    LayOutToEnd(job, *layout, true);
  }
  FinishLayout(*layout);
}
