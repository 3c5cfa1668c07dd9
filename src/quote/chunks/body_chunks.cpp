#include "quote/chunks/body_chunks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "options/program_options.h"
#include "platform/aligned_bytes.h"

namespace {

// What every chunk shares: the rules, and the quote writer's stage and
// fold, taken once (the writer changes them while it writes).
struct ChunkWork {
  const ChunkRules& rules;
  OutputStage stage;
  ByteFoldFn fold;
};

struct Chunk {
  const ChunkWork* work = nullptr;
  std::string input;
  std::string lookahead;
  bool bodyEnds = false;
  // The quote of input from a fresh start, through the stage: most often
  // in block, where the lines were put together; in spilled when they
  // did not fit or a stage rewrote them.
  std::unique_ptr<char[]> block;
  std::size_t blockSize = 0;
  std::string spilled;
  std::string_view output;
  std::uint32_t folded = 0;  // output's fold from 0
  ChunkCarry carry;          // what its last line left, from a fresh start
  WorkTask task;
};

// On a worker: memory only.
void QuoteChunk(void* context) {
  Chunk& chunk = *static_cast<Chunk*>(context);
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
  const ChunkWork& work = *chunk.work;
  writer.stage = work.stage;
  chunk.carry = {};
  work.rules.quote(work.rules.context, {chunk.input, chunk.lookahead, chunk.bodyEnds}, chunk.carry, writer, false);
  if (writer.stage != nullptr || !chunk.spilled.empty()) FlushBytes(writer);
  chunk.output = chunk.spilled.empty() ? std::string_view(writer.block.get(), writer.blockUsed) : chunk.spilled;
  // A block that had to grow is kept as it is.
  chunk.blockSize = writer.blockSize;
  chunk.block = std::move(writer.block);
  const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.output.data());
  chunk.folded = work.fold != nullptr ? work.fold(0, bytes, chunk.output.size()) : 0;
}

// The message's bytes not yet in a chunk: used bytes from start on in
// pending, placed so that the next read lands on a 64-byte boundary.
struct BodySplitter {
  TextReader& message;
  std::size_t chunkBytes;
  std::size_t lookaheadLines;
  std::string pending;
  std::size_t start = 0;
  std::size_t used = 0;
  bool ended = false;
};

const char* Unread(const BodySplitter& split) { return split.pending.data() + split.start; }

// Moves the unread bytes, from, to where the next read after them is
// aligned (less than kReadAlignment into pending).
void AlignUnread(BodySplitter& split, const char* from) {
  std::size_t start = BytesToReadAlignment(split.pending.data() + split.used);
  if (split.pending.data() + start != from) std::memmove(split.pending.data() + start, from, split.used);
  split.start = start;
}

enum class Cut { kChunk, kEnd, kNoBlankLine };

// Room read past a cut for each line read ahead: most message lines are
// shorter.
constexpr std::size_t kLookaheadLineBytes = 160;

std::size_t WholeAlignedPieces(std::size_t bytes) {
  return (bytes + kReadAlignment - 1) / kReadAlignment * kReadAlignment;
}

void TopUp(BodySplitter& split, std::size_t want) {
  // Room for the alignment and for reads of whole 64-byte pieces, which
  // keep the file's place aligned too.
  if (split.pending.size() < want + 2 * kReadAlignment) {
    std::size_t offset = split.start;
    split.pending.resize(want + 2 * kReadAlignment);
    AlignUnread(split, split.pending.data() + offset);
  }
  while (!split.ended && split.used < want) {
    AlignUnread(split, Unread(split));
    std::size_t n = TakeTextBytes(split.message, split.pending.data() + split.start + split.used,
                                  WholeAlignedPieces(want - split.used));
    split.used += n;
    if (n == 0) split.ended = true;
  }
}

// Just after the line end of the line that begins at start, within size
// bytes; 0 when none is known to end there (a CR at the very end may
// still have its LF to come).
std::size_t LineEndAfter(const char* bytes, std::size_t size, std::size_t start) {
  const void* found = std::memchr(bytes + start, '\r', size - start);
  if (found == nullptr) return 0;
  std::size_t cr = static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
  if (cr + 1 >= size) return 0;
  return bytes[cr + 1] == '\n' ? cr + 2 : cr + 1;
}

// Just after the first blank line whose preceding line end starts at from
// or later, within bytes; 0 when none is known to end there.
std::size_t FindCut(const char* bytes, std::size_t size, std::size_t from) {
  while (from < size) {
    std::size_t next = LineEndAfter(bytes, size, from);
    if (next == 0 || next >= size) return 0;
    if (bytes[next] == '\r') return LineEndAfter(bytes, size, next);  // the next line is empty
    from = next;
  }
  return 0;
}

// Where the lookahead after cut ends: after the rules' count of lines, or
// at the body's end; 0 when neither is within the bytes read.
std::size_t FindLookaheadEnd(const BodySplitter& split, std::size_t cut) {
  const char* bytes = Unread(split);
  std::size_t at = cut;
  for (std::size_t lines = 0; lines < split.lookaheadLines;) {
    if (at == split.used) return split.ended ? at : 0;
    std::size_t next = LineEndAfter(bytes, split.used, at);
    if (next == 0) return split.ended ? split.used : 0;
    if (bytes[at] != '\x04') ++lines;
    at = next;
  }
  return at;
}

// The next chunk: at least chunkBytes of whole lines ending just after a
// blank line, and the lines after it that its rules look at; at the end,
// without such a cut, all that is left (at most half a chunk more).
Cut CutChunk(BodySplitter& split, Chunk& chunk) {
  // A few KiB past the chunk hold a blank line and the lines read ahead
  // as a rule; half a chunk more is read only when they do not.
  std::size_t ahead = split.lookaheadLines * kLookaheadLineBytes;
  std::size_t window = split.chunkBytes + split.chunkBytes / 2 + 4 + ahead;
  std::size_t cut = 0;
  std::size_t aheadEnd = 0;
  for (std::size_t want : {std::min(window, split.chunkBytes + 4096 + ahead), window}) {
    TopUp(split, want);
    if (split.used == 0) return Cut::kEnd;
    cut = FindCut(Unread(split), split.used, split.chunkBytes - 1);
    aheadEnd = cut != 0 ? FindLookaheadEnd(split, cut) : 0;
    if (aheadEnd == 0 && split.ended) cut = aheadEnd = split.used;  // the rest, whole
    if (aheadEnd != 0) break;
  }
  if (aheadEnd == 0) return Cut::kNoBlankLine;
  const char* bytes = Unread(split);
  chunk.input.assign(bytes, cut);
  chunk.lookahead.assign(bytes + cut, aheadEnd - cut);
  chunk.bodyEnds = split.ended && aheadEnd == split.used;
  split.used -= cut;
  AlignUnread(split, bytes + cut);
  return Cut::kChunk;
}

// The chunk goes out after the ones before it, which left carry.
void WriteChunk(const ChunkRules& rules, Chunk& chunk, ChunkCarry& carry, ByteWriter& quote) {
  if (CarriesNothing(carry)) {
    WriteFoldedBytes(quote, chunk.output, chunk.folded);
    std::swap(carry, chunk.carry);
    return;
  }
  // The cut was wrong: the chunk again, from what was really carried.
  rules.quote(rules.context, {chunk.input, chunk.lookahead, chunk.bodyEnds}, carry, quote, true);
}

// Chunks cut, quoted by the workers and written in order, from first (cut
// already) until the end or a stretch without a blank line; returns which.
Cut QuoteChunks(const ChunkWork& work, BodySplitter& split, WorkQueue& queue, int threads, Chunk&& first,
                ChunkCarry& carry, ByteWriter& quote) {
  // Chunks for each thread: while this one writes one, the workers quote
  // the others (and those they have not started are quoted here,
  // AwaitTask).
  std::vector<Chunk> ring(static_cast<std::size_t>(threads) * work.rules.chunksPerThread);
  ring[0] = std::move(first);
  bool firstWaiting = true;
  std::size_t oldest = 0;
  std::size_t inFlight = 0;
  Cut cut = Cut::kChunk;
  for (;;) {
    while (cut == Cut::kChunk && inFlight < ring.size()) {
      Chunk& chunk = ring[(oldest + inFlight) % ring.size()];
      if (!firstWaiting) cut = CutChunk(split, chunk);
      firstWaiting = false;
      if (cut != Cut::kChunk) break;
      chunk.work = &work;
      chunk.task = {QuoteChunk, &chunk};
      SubmitTask(queue, chunk.task);
      ++inFlight;
    }
    if (inFlight == 0) return cut;
    Chunk& chunk = ring[oldest];
    AwaitTask(queue, chunk.task);
    WriteChunk(work.rules, chunk, carry, quote);
    oldest = (oldest + 1) % ring.size();
    --inFlight;
  }
}

}  // namespace

BodyChunking RunChunking(const RunContext& run) {
  std::size_t testChunk = run.options.testChunkBytes;
  return {run.threads, testChunk != 0 ? testChunk : kThreadChunkBytes};
}

bool BodyWantsThreads(const TextReader& message, const BodyChunking& chunking) {
  long long chunks = message.knownSize / static_cast<long long>(chunking.chunkBytes);
  return chunking.threads > 1 && message.knownSize >= 0 && chunks >= kChunksForThreads;
}

void QuoteChunksInParallel(TextReader& message, const ChunkRules& rules, ByteWriter& quote,
                           const BodyChunking& chunking, ChunkCarry& carry) {
  BodySplitter split{message, chunking.chunkBytes, rules.lookaheadLines, {}, 0, 0, false};
  Chunk first;
  // No thread starts before a first chunk is cut: a body without blank
  // lines goes in one pass, as it always did.
  Cut cut = CutChunk(split, first);
  WorkQueue queue;
  // This thread is one of them: it writes, and quotes a chunk no worker
  // has taken up yet.
  if (cut == Cut::kChunk && StartWorkers(queue, chunking.threads - 1)) {
    ChunkWork work{rules, quote.stage, quote.fold};
    cut = QuoteChunks(work, split, queue, chunking.threads, std::move(first), carry, quote);
    StopWorkers(queue);
    first.input.clear();
  }
  // What is not quoted yet goes back to the message, for one pass.
  first.input.append(Unread(split), split.used);
  PutBackTextBytes(message, first.input);
}
