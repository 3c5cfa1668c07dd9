/*
 * Keeps the reading on the calling thread and hands the folding to a work queue through a ring of
 * parts, one for each thread. The newest parts are read and submitted while the oldest is awaited
 * and joined to the running CRC, so memory is bound by the ring and not by the file's size.
 */
#include "fingerprint/parallel_fold.h"

#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "fingerprint/crc32.h"
#include "platform/exit.h"
#include "platform/file_system.h"
#include "platform/signals.h"

namespace {

struct Part {
  std::unique_ptr<unsigned char[]> bytes;
  std::size_t size = 0;
  std::uint32_t crc = 0;
  WorkTask task;
};

// On a worker.
void FoldPart(void* context) {
  Part& part = *static_cast<Part*>(context);
  part.crc = UpdateCrcBlock(0, part.bytes.get(), part.size);
}

// Fills part from fd as far as it goes; 0 bytes at the end.
void ReadPart(int fd, Part& part, std::size_t partBytes) {
  part.size = 0;
  while (part.size < partBytes) {
    ssize_t n = Files().Read(fd, part.bytes.get() + part.size, partBytes - part.size);
    EndIfSignalled();  // after every read, as in one pass
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) EndOnFileError(errno, FileRole::kQuote, FileOp::kRead);
    if (n == 0) return;
    part.size += static_cast<std::size_t>(n);
  }
}

}  // namespace

bool FileWantsThreads(int fd, const FoldThreads& threads) {
  struct stat info {};
  if (threads.threads <= 1 || Files().Fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // Division drops a started chunk, so one byte short of kChunksForThreads chunks is not enough.
  return info.st_size / static_cast<long long>(kThreadChunkBytes) >= kChunksForThreads;
}

bool FoldFileInParallel(int fd, const FoldThreads& threads, std::uint32_t& crc) {
  WorkQueue queue;
  // This thread is one of them: it reads, and folds a part no worker has
  // taken up yet.
  if (!StartWorkers(queue, threads.threads - 1)) return false;
  std::vector<Part> ring(static_cast<std::size_t>(threads.threads));
  for (Part& part : ring) part.bytes.reset(new unsigned char[threads.partBytes]);
  std::size_t oldest = 0;
  std::size_t inFlight = 0;
  bool ended = false;
  crc = 0;
  for (;;) {
    while (!ended && inFlight < ring.size()) {
      // With 4 slots, oldest 3 and 2 in flight, the next free slot is (3 + 2) % 4 = 1.
      Part& part = ring[(oldest + inFlight) % ring.size()];
      ReadPart(fd, part, threads.partBytes);
      // A short part marks the end; 7000 bytes in parts of 1000 need an eighth, empty part, which
      // submits nothing.
      ended = part.size < threads.partBytes;
      if (part.size == 0) break;
      part.task = {FoldPart, &part};
      SubmitTask(queue, part.task);
      ++inFlight;
    }
    if (inFlight == 0) break;
    Part& part = ring[oldest];
    AwaitTask(queue, part.task);
    // Joined in file order, whichever worker finishes first; the slot is refilled only after this.
    crc = CombineCrc(crc, part.crc, part.size);
    oldest = (oldest + 1) % ring.size();
    --inFlight;
  }
  StopWorkers(queue);
  return true;
}
