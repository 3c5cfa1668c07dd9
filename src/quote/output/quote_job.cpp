#include "quote/output/quote_job.h"

#include "fingerprint/fingerprint.h"
#include "platform/end_reason.h"
#include "platform/exit.h"
#include "platform/signals.h"
#include "platform/work_queue.h"
#include "quote/chunks/parallel_body.h"
#include "quote/classic/reflow.h"
#include "quote/classic/reflow_in_place.h"
#include "quote/message/message_reader.h"
#include "quote/output/body_engine.h"
#include "quote/output/quote_output.h"
#include "quote/output/quote_target.h"
#include "quote/paragraph/body_trim.h"
#include "quote/paragraph/paragraph_quote.h"
#include "quote/styles/body_frames.h"
#include "quote/styles/job.h"
#include "quote/styles/prefixed_reflow.h"
#include "quote/styles/style_set.h"
#include "quote/window/column_measure.h"

namespace {

void SkipToLine(TextReader& message, const ProgramOptions& options, int startLine) {
  for (long line = 1; line < startLine && !AtBodyEnd(message, options); ++line) {
    EndIfSignalled();
    SkipBodyLine(message, options);
  }
}

// The body lines of the range and what they carry, by the general engine
// of the classic rules, in the job's window.
void QuoteBody(QuoteJob& job, LineRange range) {
  if (range.finishLine != 0) {
    // Line numbers past the end read as empty lines.
    for (long line = range.startLine; line <= range.finishLine && !job.sink->stopped; ++line) {
      EndIfSignalled();
      QuoteMessageLine(job);
    }
    // What the range's last line carried is still quoted text.
    WriteCarriedText(job);
  } else {
    while (!job.sink->stopped && !AtBodyEnd(job)) {
      EndIfSignalled();  // a long job still ends at once on SIGTERM or a hang-up
      QuoteMessageLine(job);
    }
  }
  FlushCarry(job);
}

// Everything between the created quote file and closing it: header, the
// body lines of the range, footer.
void QuoteMessage(QuoteJob& job, LineRange range, QuoteEngine engine = QuoteEngine::kAny) {
  ReadMessageHeader(job);
  WriteStylePhase(job, kHeaderPhase);
  bool prefixed = StartPrefixedQuote(job);
  SkipToLine(*job.message, job.run->options, range.startLine);
  TextReader trimmed;
  if (BodyTrim trim = BodyTrimOf(*job.run); TrimsBody(trim)) {
    trimmed = TrimmedBodyReader(job, range, trim);
    job.message = &trimmed;
  }
  BodyChunking chunking = RunChunking(*job.run);
  BodyFrame frame;
  switch (ChooseBodyEngine(job, range, engine, chunking)) {
    case BodyEngine::kGeneral: QuoteBody(job, range); break;
    case BodyEngine::kInPlace:
      FindBodyFrame(job.run->styles, job.chosenStyle, frame);
      QuoteBodyInPlace(*job.message, range, frame, job.window, *job.sink->file);
      break;
    case BodyEngine::kInPlaceChunks:
      FindBodyFrame(job.run->styles, job.chosenStyle, frame);
      QuoteBodyInParallel(*job.message, frame, job.window, *job.sink->file, chunking);
      break;
    case BodyEngine::kParagraphs: QuoteBodyByParagraphs(job, range, prefixed); break;
    case BodyEngine::kParagraphChunks: QuoteBodyByParagraphsInChunks(job, prefixed, chunking); break;
  }
  WriteStylePhase(job, kFooterPhase);
}

// Exit code 2; error 0: the name was refused, not the creation.
[[noreturn]] void EndOnQuoteNotCreated(int error) {
  NoteEnd(error != 0 ? EndCause::kQuoteNotCreated : EndCause::kQuoteWouldReplace, error);
  EndProgram(2);
}

// Creating the quote over the message, CITEMAKR.CFG, QUOTES.CRC or the
// file the screens go to would destroy what the run needs or keeps (a
// sysop's slip in the BBS's command line, or a planted link); that counts
// as a quote file that cannot be created.
void CreateQuoteFile(QuoteSession& session, ByteWriter& quoteFile) {
  std::string target = QuoteTarget(session.quotePath);
  if (IsKeptFile(target, session.messageFile, session.run->configFile.path)) EndOnQuoteNotCreated(0);
  if (int error = CreateByteFile(session.quotePath, FileRole::kQuote, quoteFile); error != 0) {
    EndOnQuoteNotCreated(error);
  }
  RemoveUnlessFinished(target, quoteFile.fd);
  // It did not exist before, so removing it loses nothing.
  if (IsKeptFileOn(quoteFile.fd, session.messageFile, session.run->configFile.path)) EndOnQuoteNotCreated(0);
  // A large quote is written faster into blocks kept for it; a framed
  // quote takes about twice its message.
  long long messageBytes = session.messageFile.knownSize;
  if (messageBytes >= kChunksForThreads * static_cast<long long>(kThreadChunkBytes)) {
    ReserveRoomToWrite(quoteFile, 2 * messageBytes);
  }
}

// The job for chosenStyle on message into sink, in the run's charset, which
// it keeps to the end.
QuoteJob MakeQuoteJob(const RunContext& run, char chosenStyle, TextReader& message, QuoteSink& sink) {
  QuoteJob job;
  job.run = &run;
  job.chosenStyle = chosenStyle;
  job.message = &message;
  job.sink = &sink;
  job.charset = run.options.charset;
  job.window = FramedWindow(ColumnCountOf(job.charset), run.options.width);
  return job;
}

}  // namespace

void RunQuoteJob(QuoteSession& session, const PreviewLineFn& previewLine) {
  const RunContext& run = *session.run;
  QuoteSink sink;
  ByteWriter quoteFile;
  if (session.previewMode) {
    if (previewLine) sink.preview = &previewLine;
  } else {
    CreateQuoteFile(session, quoteFile);
    quoteFile.stage = QuoteOutputStage(run.options.colors);
    FoldFingerprint(quoteFile);
    sink.file = &quoteFile;
  }
  QuoteJob job = MakeQuoteJob(run, session.chosenStyle, session.messageFile, sink);
  QuoteMessage(job, session.lineRange);
  if (session.previewMode) return;
  CloseByteFile(quoteFile);
  CloseTextFile(session.messageFile);
  EndIfSignalled();
  WriteFingerprintRecord(quoteFile.foldedValue);
  KeepUnfinishedFiles();  // the quote and its fingerprint are complete
  NoteRunFinished(0);     // a signal from now on ends the run as the finished run it is
}

std::string QuoteMessageToString(const RunContext& run, TextReader& message, char chosenStyle, LineRange range,
                                 QuoteEngine engine) {
  std::string quote;
  ByteWriter writer = ByteWriterOnMemory(&quote, FileRole::kQuote);
  writer.stage = QuoteOutputStage(run.options.colors);
  QuoteSink sink;
  sink.file = &writer;
  QuoteJob job = MakeQuoteJob(run, chosenStyle, message, sink);
  QuoteMessage(job, range, engine);
  FlushBytes(writer);
  return quote;
}

void ReopenMessage(QuoteSession& session) {
  CloseTextFile(session.messageFile);
  if (int error = OpenMessageFile(session.messagePath, session.run->options, session.messageFile); error != 0) {
    NoteEnd(EndCause::kMessageNotOpened, error);
    EndProgram(2);
  }
}
