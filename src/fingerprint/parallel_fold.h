// The fingerprint of a large file in parts, one a thread: each thread
// reads its own part with positional reads through the file seam into a
// page-aligned buffer of its own and folds that part's CRC from 0; the
// parts' CRCs are joined by their lengths. A failed read is handed back to
// the run's own thread, which ends the run with it; that thread also keeps
// the signal checks and the end.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>

#include "platform/work_queue.h"

// The size of a fingerprint's reads, in one pass or in parts: smaller
// reads cost the parts half as much CPU time again.
inline constexpr std::size_t kFingerprintReadBytes = 256 * 1024;

struct FoldThreads {
  int threads = 1;
  // The piece of which a file must hold kChunksForThreads before it is
  // read in parts, and of which each part holds a whole number, and the
  // size of each read (tests make them small).
  std::size_t blockBytes = kThreadChunkBytes;
  std::size_t readBytes = kFingerprintReadBytes;
};

// True when info is of a regular file of kChunksForThreads blocks or more
// and more than one thread may be used.
bool FileWantsThreads(const struct stat& info, const FoldThreads& threads);

// What reading a file in parts found.
struct PartsFold {
  std::uint32_t crc = 0;
  // Every part read whole, the size and change time the same before and
  // after, and nothing readable at the old end: the CRC is the file's as
  // it stood the whole time. Otherwise the file changed meanwhile.
  bool steady = false;
};

// Folds the file fd is open on, from its start, in as many parts as
// threads. False, with nothing read, when the file does not want threads
// (FileWantsThreads) or a thread could not be started: the caller then
// reads it in one pass.
bool FoldFileInParts(int fd, const FoldThreads& threads, PartsFold& fold);
