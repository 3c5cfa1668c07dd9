// A large message's body quoted on several threads, by either rule set.
// The body is cut into chunks just after a blank line (where, as a rule,
// the rules carry nothing on); workers quote each chunk from a fresh start
// into memory, through the quote's colour stage and fingerprint fold; this
// thread (one of the threads counted) does every read and write, in order,
// and joins the folds. A chunk whose predecessor did leave something
// carried is quoted again, here, from what it left, so the quote is the
// single pass's, byte for byte.
#pragma once

#include <cstddef>
#include <string>

#include "platform/files.h"
#include "platform/work_queue.h"
#include "quote/styles/run_context.h"
#include "quote/window/reflow_carry.h"

struct BodyChunking {
  int threads = 1;
  std::size_t chunkBytes = kThreadChunkBytes;
};

// The run's threads and chunk size (--threads, and the tests' chunks).
BodyChunking RunChunking(const RunContext& run);

// True when threads may quote the body of message: more than one thread,
// and a regular file (or bytes in memory) of kChunksForThreads chunks or
// more; the 5 KB message of every day never starts one.
bool BodyWantsThreads(const TextReader& message, const BodyChunking& chunking);

// One chunk's message bytes, as its rules read them.
struct ChunkText {
  std::string& input;      // whole lines; handed back as they were
  std::string& lookahead;  // the lines after them (ChunkRules::lookaheadLines
                           // of them, or all up to the body's end); likewise
  bool bodyEnds = false;   // lookahead runs to the body's end
};

struct ChunkRules {
  const void* context = nullptr;
  // Lines after a chunk its rules look at to decide its last lines; lines
  // that begin with byte 4 are not counted.
  std::size_t lookaheadLines = 0;
  // Chunks quoted or waiting at once, for each thread: more keep the
  // workers busy while this thread writes, at their memory's cost.
  std::size_t chunksPerThread = 1;
  // Quotes text.input from carry into writer, leaving in carry what its
  // last line leaves. onMainThread: may look at the signal flag.
  void (*quote)(const void* context, ChunkText text, ChunkCarry& carry, ByteWriter& writer,
                bool onMainThread) = nullptr;
};

// Quotes the body from where message stands, chunk after chunk, until its
// end or a stretch without a blank line within half a chunk of a cut;
// what is not quoted then goes back to message, and carry holds what the
// quoted part left, for the caller's single pass over the rest. So does
// the whole body when a thread cannot be started.
void QuoteChunksInParallel(TextReader& message, const ChunkRules& rules, ByteWriter& quote,
                           const BodyChunking& chunking, ChunkCarry& carry);
