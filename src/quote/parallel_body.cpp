#include "quote/parallel_body.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/work_queue.h"
#include "quote/reflow_in_place.h"

namespace {

// What every chunk of the body shares.
struct ParallelBody {
  const BodyFrame& frame;
  ReflowWindow window;
  OutputStage stage;
  ByteFoldFn fold;
};

struct Chunk {
  const ParallelBody* body = nullptr;
  std::string input;          // whole lines of the message
  // The quote of input from an empty carry, through the stage: most often
  // in block, where the lines were put together; in spilled when they
  // did not fit or a stage rewrote them.
  std::unique_ptr<char[]> block;
  std::size_t blockSize = 0;
  std::string spilled;
  std::string_view output;
  std::uint32_t folded = 0;   // output's fold from 0
  InPlaceCarry carry;         // what its last line left, from an empty carry
  WorkTask task;
};

// On a worker: memory only.
void QuoteChunk(void* context) {
  Chunk& chunk = *static_cast<Chunk*>(context);
  const ParallelBody& body = *chunk.body;
  // Room for the usual quote of the chunk, so that no copy is needed.
  std::size_t room = 2 * chunk.input.size() + 4096;
  if (chunk.blockSize < room) {
    chunk.block.reset(new char[room]);
    chunk.blockSize = room;
  }
  chunk.spilled.clear();
  ByteWriter writer = ByteWriterOnMemory(&chunk.spilled, FileRole::kQuote);
  writer.block = std::move(chunk.block);
  writer.blockSize = chunk.blockSize;
  writer.stage = body.stage;
  TextReader lines = TextReaderOwningBytes(std::move(chunk.input), FileRole::kMessage);
  chunk.carry = {};
  QuoteLinesInPlace(lines, body.frame, body.window, chunk.carry, writer, false);
  chunk.input = std::move(lines.buffer);  // kept for a second quote
  if (writer.stage != nullptr || !chunk.spilled.empty()) FlushBytes(writer);
  chunk.output = chunk.spilled.empty() ? std::string_view(writer.block.get(), writer.blockUsed) : chunk.spilled;
  // A block that had to grow is kept as it is.
  chunk.blockSize = writer.blockSize;
  chunk.block = std::move(writer.block);
  const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.output.data());
  chunk.folded = body.fold != nullptr ? body.fold(0, bytes, chunk.output.size()) : 0;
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
// or later, within bytes; 0 when none is known to end there (a CR at the
// very end may still have its LF to come).
std::size_t FindCut(const char* bytes, std::size_t size, std::size_t from) {
  // Every CR ends a line, with the LF after it when there is one.
  auto lineEndAt = [&](std::size_t cr) -> std::size_t {
    if (cr + 1 >= size) return 0;
    return bytes[cr + 1] == '\n' ? cr + 2 : cr + 1;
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

// The next chunk into input: at least chunkBytes, whole lines, ending just
// after a blank line; at the end, all that is left (at most half a chunk
// more).
Cut CutChunk(BodySplitter& split, std::string& input) {
  // A few KiB past the chunk hold a blank line as a rule; half a chunk is
  // read only when they do not.
  std::size_t window = split.chunkBytes + split.chunkBytes / 2 + 4;
  std::size_t cut = 0;
  for (std::size_t want : {std::min(window, split.chunkBytes + 4096), window}) {
    TopUp(split, want);
    if (split.used == 0) return Cut::kEnd;
    cut = split.ended ? split.used : FindCut(split.pending.data(), split.used, split.chunkBytes - 1);
    if (cut != 0) break;
  }
  if (cut == 0) return Cut::kNoBlankLine;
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
  QuoteLinesInPlace(lines, body.frame, body.window, carry, quote, true);
  chunk.input = std::move(lines.buffer);
}

// Chunks cut, quoted by the workers and written in order, from first (cut
// already) until the end or a stretch without a blank line; returns which.
Cut QuoteChunks(const ParallelBody& body, BodySplitter& split, WorkQueue& queue, int threads, std::string&& first,
                InPlaceCarry& carry, ByteWriter& quote) {
  // A chunk for each thread: while this one writes one, the workers quote
  // the others (and one they have not started is quoted here, AwaitTask).
  std::vector<Chunk> ring(static_cast<std::size_t>(threads));
  ring[0].input = std::move(first);
  bool firstWaiting = true;
  std::size_t oldest = 0;
  std::size_t inFlight = 0;
  Cut cut = Cut::kChunk;
  for (;;) {
    while (cut == Cut::kChunk && inFlight < ring.size()) {
      Chunk& chunk = ring[(oldest + inFlight) % ring.size()];
      if (!firstWaiting) cut = CutChunk(split, chunk.input);
      firstWaiting = false;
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

void QuoteBodyInParallel(TextReader& message, const BodyFrame& frame, const ReflowWindow& window, ByteWriter& quote,
                         const BodyChunking& chunking) {
  InPlaceCarry carry;
  BodySplitter split{message, chunking.chunkBytes, {}, 0, false};
  std::string first;
  // No thread starts before a first chunk is cut: a body without blank
  // lines goes in one pass, as it always did.
  Cut cut = CutChunk(split, first);
  WorkQueue queue;
  // This thread is one of them: it writes, and quotes a chunk no worker
  // has taken up yet.
  if (cut == Cut::kChunk && StartWorkers(queue, chunking.threads - 1)) {
    ParallelBody body{frame, window, quote.stage, quote.fold};
    cut = QuoteChunks(body, split, queue, chunking.threads, std::move(first), carry, quote);
    StopWorkers(queue);
    first.clear();
  }
  // What is not quoted yet goes back to the message, for one pass.
  first.append(split.pending.data(), split.used);
  PutBackTextBytes(message, first);
  QuoteLinesInPlace(message, frame, window, carry, quote, true);
  WriteCarryInPlace(carry, frame, window, quote);
}
