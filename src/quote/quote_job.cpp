#include "quote/quote_job.h"

#include "console/exit.h"
#include "fingerprint/fingerprint.h"
#include "quote/message_reader.h"
#include "quote/quote_state.h"
#include "quote/quote_target.h"
#include "quote/reflow.h"
#include "quote/styles.h"

namespace {

void SkipToLine(TextReader& message, int startLine) {
  for (long line = 1; line < startLine && !AtTextEnd(message); ++line) SkipTextLine(message);
}

// Everything between the created quote file and closing it: header, the
// body lines of the range, footer.
void QuoteMessage(QuoteJob& job, LineRange range) {
  ReadMessageHeader(job);
  WriteStylePhase(job, kHeaderPhase);
  SkipToLine(*job.message, range.startLine);
  if (range.finishLine != 0) {
    // Line numbers past the end read as empty lines.
    for (long line = range.startLine; line <= range.finishLine; ++line) {
      EndIfSignalled();
      QuoteMessageLine(job);
    }
    // What the range's last line carried is still quoted text.
    WriteCarriedText(job);
  } else {
    while (!AtTextEnd(*job.message)) {
      EndIfSignalled();  // a long job still ends at once on SIGTERM or a hang-up
      QuoteMessageLine(job);
    }
  }
  FlushCarry(job);
  WriteStylePhase(job, kFooterPhase);
}

// Creating the quote over the message, CITEMAKR.CFG, QUOTES.CRC or the
// file the screens go to would destroy what the run needs or keeps (a
// sysop's slip in the BBS's command line, or a planted link); that counts
// as a quote file that cannot be created.
void CreateQuoteFile(QuoteSession& session, ByteWriter& quoteFile) {
  std::string target = QuoteTarget(session.quotePath);
  if (IsKeptFile(target, session.messageFile)) EndProgram(2);
  if (CreateByteFile(session.quotePath, FileRole::kQuote, quoteFile) != 0) EndProgram(2);
  RemoveUnlessFinished(target, quoteFile.fd);
  // It did not exist before, so removing it loses nothing.
  if (IsKeptFileOn(quoteFile.fd, session.messageFile)) EndProgram(2);
}

}  // namespace

void RunQuoteJob(QuoteSession& session, const PreviewLineFn& previewLine) {
  QuoteSink sink;
  ByteWriter quoteFile;
  if (session.previewMode) {
    if (previewLine) sink.preview = &previewLine;
  } else {
    CreateQuoteFile(session, quoteFile);
    sink.file = &quoteFile;
  }
  QuoteJob job;
  job.chosenStyle = session.chosenStyle;
  job.message = &session.messageFile;
  job.sink = &sink;
  QuoteMessage(job, session.lineRange);
  if (session.previewMode) return;
  CloseByteFile(quoteFile);
  CloseTextFile(session.messageFile);
  EndIfSignalled();
  WriteFingerprintRecord(session.quotePath);
  KeepUnfinishedFiles();  // the quote and its fingerprint are complete
}

std::string QuoteMessageToString(TextReader& message, char chosenStyle, LineRange range) {
  std::string quote;
  ByteWriter writer = ByteWriterOnMemory(&quote, FileRole::kQuote);
  QuoteSink sink;
  sink.file = &writer;
  QuoteJob job;
  job.chosenStyle = chosenStyle;
  job.message = &message;
  job.sink = &sink;
  QuoteMessage(job, range);
  FlushBytes(writer);
  return quote;
}

void ReopenMessage(QuoteSession& session) {
  CloseTextFile(session.messageFile);
  if (OpenTextFile(session.messagePath, FileRole::kMessage, session.messageFile) != 0) EndProgram(2);
}
