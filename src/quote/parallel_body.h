// The classic quote's body on several threads, for a large message. The
// body is cut into chunks just after a blank line (where, as a rule,
// nothing is carried); workers quote each chunk from an empty carry into
// memory, through the quote's colour stage and fingerprint fold; this
// thread (one of the threads counted) does every read and write, in
// order, and joins the folds. A chunk
// whose predecessor did leave carried text is quoted again, here, from
// that carry, so the quote is the single pass's, byte for byte.
#pragma once

#include <cstddef>

#include "platform/files.h"
#include "platform/work_queue.h"
#include "quote/body_frames.h"
#include "quote/reflow_window.h"

struct BodyChunking {
  int threads = 1;
  std::size_t chunkBytes = kThreadChunkBytes;
};

// True when threads may quote the body of message: more than one thread,
// and a regular file (or bytes in memory) of kChunksForThreads chunks or
// more; the 5 KB message of every day never starts one.
bool BodyWantsThreads(const TextReader& message, const BodyChunking& chunking);

// The body from where message stands to its end, as QuoteBodyInPlace
// quotes it whole, into quote. When no blank line comes within half a
// chunk of a cut, the rest goes in one pass; so does the whole body when
// a thread cannot be started.
void QuoteBodyInParallel(TextReader& message, const BodyFrame& frame, const ReflowWindow& window, ByteWriter& quote,
                         const BodyChunking& chunking);
