// The fingerprint of a large file on several threads: this thread reads
// the file part after part, in order, through the file seam; workers fold
// each part's CRC from 0; the parts' CRCs are joined by their lengths.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/work_queue.h"

// Parts of this size: a fold is fast, so a part must be large enough for
// a worker's turn to pay.
inline constexpr std::size_t kFoldPartBytes = 4 * kThreadChunkBytes;

struct FoldThreads {
  int threads = 1;
  std::size_t partBytes = kFoldPartBytes;
};

// True when fd is a regular file of kChunksForThreads chunks or more and
// more than one thread may be used.
bool FileWantsThreads(int fd, const FoldThreads& threads);

// The CRC of everything fd still holds, read to its end (a failed read
// ends the run as a quote's read does). False, with nothing read, when a
// thread could not be started.
bool FoldFileInParallel(int fd, const FoldThreads& threads, std::uint32_t& crc);
