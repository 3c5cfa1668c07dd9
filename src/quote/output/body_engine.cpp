#include "quote/output/body_engine.h"

#include "quote/paragraph/body_trim.h"
#include "quote/paragraph/paragraph_quote.h"
#include "quote/styles/style_table.h"

namespace {

// A whole body into a file, its lines cut at CR line ends, large enough.
// A trimmed body (body_trim.h) is in memory already, and a chunk could not
// tell what its end leaves out.
bool WantsChunks(const QuoteJob& job, LineRange range, const BodyChunking& chunking) {
  if (TrimsBody(BodyTrimOf(*job.run))) return false;
  return range.finishLine == 0 && job.sink->file != nullptr && !job.message->lfEndsLine &&
         BodyWantsThreads(*job.message, chunking);
}

// The in-place engine reads lines with the classic line ends (code page
// 437 or UTF-8) and keeps control lines. The colour dialects (an output
// stage on the writer) and the header's options (--from, --date, the body
// form) leave the body as it is, so it serves them too.
bool ServesInPlace(const QuoteJob& job, QuoteEngine asked) {
  // The classic rules' fast engines step aside for a trimmed body.
  if (TrimsBody(BodyTrimOf(*job.run))) return false;
  if (asked == QuoteEngine::kGeneral || job.sink->file == nullptr || job.message->lfEndsLine) return false;
  if (asked == QuoteEngine::kAny && job.dropControlLines) return false;
  return BuiltStyleOf(job.run->styles, job.chosenStyle) != nullptr;
}

}  // namespace

BodyEngine ChooseBodyEngine(const QuoteJob& job, LineRange range, QuoteEngine asked, const BodyChunking& chunking) {
  if (UsesParagraphRules(*job.run, job.chosenStyle)) {
    return WantsChunks(job, range, chunking) ? BodyEngine::kParagraphChunks : BodyEngine::kParagraphs;
  }
  if (!ServesInPlace(job, asked)) return BodyEngine::kGeneral;
  if (asked == QuoteEngine::kAny && WantsChunks(job, range, chunking)) return BodyEngine::kInPlaceChunks;
  return BodyEngine::kInPlace;
}
