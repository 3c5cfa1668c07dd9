// The one choice of the engine that quotes a job's body. Each stays for a
// reason of its own:
// - kGeneral, the classic rules through the job and the style's body
//   phase, serves what the in-place one does not: the screen (Preview),
//   LF line ends, control lines dropped, a key without a style; and it is
//   the reference the others are tested against (QuoteEngine::kGeneral).
// - kInPlace, the classic rules put together in the quote writer's block,
//   is the quote file's fast path.
// - kParagraphs, the paragraph rules, one pass.
// - kInPlaceChunks and kParagraphChunks, the same two rule sets on
//   threads, for a large whole body in a file with CR line ends
//   (body_chunks.h): a chunk can only be cut at such a line end.
#pragma once

#include "quote/chunks/body_chunks.h"
#include "quote/output/quote_job.h"
#include "quote/styles/job.h"

enum class BodyEngine { kGeneral, kInPlace, kInPlaceChunks, kParagraphs, kParagraphChunks };

// The engine for job's body over range, asked: kAny for a run, another
// for tests that hold the classic engines side by side.
BodyEngine ChooseBodyEngine(const QuoteJob& job, LineRange range, QuoteEngine asked, const BodyChunking& chunking);
