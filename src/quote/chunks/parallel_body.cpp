/*
 * Quotes a body by handing chunks to worker threads, then finishes on the calling thread what they
 * left, one carry linking both parts.
 */
#include "quote/chunks/parallel_body.h"

#include <string>
#include <utility>

#include "quote/classic/reflow_in_place.h"

namespace {

// What every chunk of the body shares.
struct ClassicBody {
  const BodyFrame& frame;
  ReflowWindow window;
};

void QuoteClassicChunk(const void* context, ChunkText text, ChunkCarry& carry, ByteWriter& writer, bool onMainThread) {
  const ClassicBody& body = *static_cast<const ClassicBody*>(context);
  TextReader lines = TextReaderOwningBytes(std::move(text.input), FileRole::kMessage);
  QuoteLinesInPlace(lines, body.frame, body.window, carry, writer, onMainThread);
  text.input = std::move(lines.buffer);  // kept for a second quote
}

}  // namespace

void QuoteBodyInParallel(TextReader& message, const BodyFrame& frame, const ReflowWindow& window, ByteWriter& quote,
                         const BodyChunking& chunking) {
  ClassicBody body{frame, window};
  // Zero lookahead lines: QuoteClassicChunk never reads text.lookahead, so a chunk's unfinished
  // end can pass on only through carry.
  ChunkRules rules{&body, 0, 1, QuoteClassicChunk};
  ChunkCarry carry;
  QuoteChunksInParallel(message, rules, quote, chunking, carry);
  QuoteLinesInPlace(message, frame, window, carry, quote, true);
  // Must come last: words still waiting in carry have no later line to join and would otherwise be
  // lost.
  WriteCarryInPlace(carry, frame, window, quote);
}
