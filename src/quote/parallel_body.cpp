#include "quote/parallel_body.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/work_queue.h"
#include "quote/reflow_in_place.h"

namespace {

// What every chunk of the body shares.
struct ParallelBody {
  const BodyFrame& frame;
  bool utf8;
  OutputStage stage;
  ByteFoldFn fold;
};

struct Chunk {
  const ParallelBody* body = nullptr;
  std::string input;          // whole lines of the message
  std::string output;         // quoted from an empty carry, through the stage
  std::uint32_t folded = 0;   // output's fold from 0
  InPlaceCarry carry;         // what its last line left, from an empty carry
  WorkTask task;
};

// On a worker: memory only.
void QuoteChunk(void* context) {
  Chunk& chunk = *static_cast<Chunk*>(context);
  const ParallelBody& body = *chunk.body;
  chunk.output.clear();
  ByteWriter writer = ByteWriterOnMemory(&chunk.output, FileRole::kQuote);
  writer.stage = body.stage;
  writer.fold = body.fold;
  TextReader lines = TextReaderOwningBytes(std::move(chunk.input), FileRole::kMessage);
  chunk.carry = {};
  QuoteLinesInPlace(lines, body.frame, body.utf8, chunk.carry, writer, false);
  FlushBytes(writer);
  chunk.folded = writer.foldedValue;
  chunk.input = std::move(lines.buffer);  // kept for a second quote
}

// The message's bytes not yet in a chunk.
struct BodySplitter {
  TextReader& message;
  std::size_t chunkBytes;
  std::string pending;
  std::size_t used = 0;
  bool ended = false;
};

enum class Cut { kChunk, kEnd, kNoBlankLine };

void TopUp(BodySplitter& split, std::size_t want) {
  if (split.pending.size() < want) split.pending.resize(want);
  while (!split.ended && split.used < want) {
    std::size_t n = TakeTextBytes(split.message, split.pending.data() + split.used, want - split.used);
    split.used += n;
    if (n == 0) split.ended = true;
  }
}

// Just after the first blank line whose preceding line end starts at from
// or later, within bytes; 0 when none is known to end there (a line end
// at the very end may still be growing unless ended).
std::size_t FindCut(const char* bytes, std::size_t size, std::size_t from, bool ended) {
  // Every CR ends a line, with the LF after it when there is one.
  auto lineEndAt = [&](std::size_t cr) -> std::size_t {
    if (cr + 1 < size) return bytes[cr + 1] == '\n' ? cr + 2 : cr + 1;
    return ended ? cr + 1 : 0;
  };
  while (from < size) {
    const void* found = std::memchr(bytes + from, '\r', size - from);
    if (found == nullptr) return 0;
    std::size_t next = lineEndAt(static_cast<std::size_t>(static_cast<const char*>(found) - bytes));
    if (next == 0 || next >= size) return 0;
    if (bytes[next] == '\r') return lineEndAt(next);  // the next line is empty
    from = next;
  }
  return 0;
}

// The next chunk into input: at least chunkBytes (all that is left when
// that is not much more), whole lines, ending just after a blank line.
Cut CutChunk(BodySplitter& split, std::string& input) {
  std::size_t window = split.chunkBytes + split.chunkBytes / 2 + 4;
  TopUp(split, window);
  if (split.used == 0) return Cut::kEnd;
  std::size_t cut = split.used;
  if (!split.ended || split.used > window) {
    cut = FindCut(split.pending.data(), split.used, split.chunkBytes - 1, split.ended);
    if (cut == 0) return Cut::kNoBlankLine;
  }
  input.assign(split.pending.data(), cut);
  std::memmove(split.pending.data(), split.pending.data() + cut, split.used - cut);
  split.used -= cut;
  return Cut::kChunk;
}

// The chunk goes out after the ones before it, which left carry.
void WriteChunk(const ParallelBody& body, Chunk& chunk, InPlaceCarry& carry, ByteWriter& quote) {
  if (carry.text.empty()) {
    WriteFoldedBytes(quote, chunk.output, chunk.folded);
    std::swap(carry, chunk.carry);
    return;
  }
  // The cut was wrong: the chunk again, from what was really carried.
  TextReader lines = TextReaderOwningBytes(std::move(chunk.input), FileRole::kMessage);
  QuoteLinesInPlace(lines, body.frame, body.utf8, carry, quote, true);
  chunk.input = std::move(lines.buffer);
}

// Chunks cut, quoted by the workers and written in order, until the end or
// a stretch without a blank line; returns which.
Cut QuoteChunks(const ParallelBody& body, BodySplitter& split, WorkQueue& queue, int threads,
                InPlaceCarry& carry, ByteWriter& quote) {
  // One chunk more than workers: one is written while they quote the others.
  std::vector<Chunk> ring(static_cast<std::size_t>(threads) + 1);
  std::size_t oldest = 0;
  std::size_t inFlight = 0;
  Cut cut = Cut::kChunk;
  for (;;) {
    while (cut == Cut::kChunk && inFlight < ring.size()) {
      Chunk& chunk = ring[(oldest + inFlight) % ring.size()];
      cut = CutChunk(split, chunk.input);
      if (cut != Cut::kChunk) break;
      chunk.body = &body;
      chunk.task = {QuoteChunk, &chunk};
      SubmitTask(queue, chunk.task);
      ++inFlight;
    }
    if (inFlight == 0) return cut;
    Chunk& chunk = ring[oldest];
    AwaitTask(queue, chunk.task);
    WriteChunk(body, chunk, carry, quote);
    oldest = (oldest + 1) % ring.size();
    --inFlight;
  }
}

}  // namespace

bool BodyWantsThreads(const TextReader& message, const BodyChunking& chunking) {
  long long chunks = message.knownSize / static_cast<long long>(chunking.chunkBytes);
  return chunking.threads > 1 && message.knownSize >= 0 && chunks >= kChunksForThreads;
}

void QuoteBodyInParallel(TextReader& message, const BodyFrame& frame, bool utf8, ByteWriter& quote,
                         const BodyChunking& chunking) {
  InPlaceCarry carry;
  WorkQueue queue;
  if (StartWorkers(queue, chunking.threads)) {
    ParallelBody body{frame, utf8, quote.stage, quote.fold};
    BodySplitter split{message, chunking.chunkBytes, {}, 0, false};
    Cut cut = QuoteChunks(body, split, queue, chunking.threads, carry, quote);
    StopWorkers(queue);
    if (cut == Cut::kNoBlankLine) PutBackTextBytes(message, std::string_view(split.pending.data(), split.used));
  }
  QuoteLinesInPlace(message, frame, utf8, carry, quote, true);
  WriteCarryInPlace(carry, frame, utf8, quote);
}
