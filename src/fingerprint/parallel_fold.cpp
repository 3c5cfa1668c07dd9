#include "fingerprint/parallel_fold.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <vector>

#include "fingerprint/crc32.h"
#include "platform/aligned_bytes.h"
#include "platform/exit.h"
#include "platform/file_system.h"
#include "platform/signals.h"

namespace {

// Set when the parts are to stop at their next block: the run ends (an
// exit step, before the workers are joined) or a part's read failed.
std::atomic<bool> stopParts{false};

void StopParts() { stopParts.store(true); }

struct Part {
  int fd = -1;
  off_t begin = 0;
  off_t end = 0;
  std::size_t readBytes = 0;
  unsigned char* buffer = nullptr;  // readBytes, page-aligned, this part's alone
  std::uint32_t crc = 0;            // of the bytes from begin up to where it stopped
  bool whole = false;               // read up to end
  int error = 0;                    // a failed read's errno, for the run's own thread
  WorkTask task;
};

// On a worker, or on the run's own thread when no worker took it up yet
// (AwaitTask): there it looks at the signal flag after every read, as
// one pass does; a worker leaves that to the run's thread.
void ReadAndFoldPart(void* context) {
  Part& part = *static_cast<Part*>(context);
  bool ownThread = !OnWorkerThread();
  for (off_t at = part.begin; at < part.end;) {
    if (stopParts.load(std::memory_order_relaxed)) return;
    std::size_t want = static_cast<std::size_t>(std::min<off_t>(part.end - at, static_cast<off_t>(part.readBytes)));
    ssize_t n = Files().Pread(part.fd, part.buffer, want, at);
    if (ownThread) EndIfSignalled();
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      part.error = errno;
      StopParts();
      return;
    }
    if (n == 0) return;  // the file was cut short meanwhile
    part.crc = UpdateCrcBlock(part.crc, part.buffer, static_cast<std::size_t>(n));
    at += n;
  }
  part.whole = true;
}

bool SameState(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// The parts of a file of size bytes: as many as threads, each a whole
// number of blocks (the last takes the rest), none empty.
std::vector<Part> CutParts(int fd, off_t size, const FoldThreads& threads) {
  auto block = static_cast<off_t>(threads.blockBytes);
  off_t blocks = (size + block - 1) / block;
  off_t perPart = (blocks + threads.threads - 1) / threads.threads * block;
  std::vector<Part> parts;
  for (off_t begin = 0; begin < size; begin += perPart) {
    Part part;
    part.fd = fd;
    part.begin = begin;
    part.end = std::min(size, begin + perPart);
    part.readBytes = threads.readBytes;
    parts.push_back(part);
  }
  return parts;
}

// After the parts: nothing past the old end (an append within the change
// time's tick shows there), then the file as it was before; in this
// order, so that a change made while the end is looked at shows too.
bool StayedAsItWas(int fd, const struct stat& before, unsigned char* buffer) {
  for (;;) {
    ssize_t n = Files().Pread(fd, buffer, 1, before.st_size);
    EndIfSignalled();
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) EndOnFileError(errno, FileRole::kQuote, FileOp::kRead);
    if (n != 0) return false;
    break;
  }
  struct stat after {};
  return Files().Fstat(fd, &after) == 0 && SameState(before, after);
}

}  // namespace

bool FileWantsThreads(const struct stat& info, const FoldThreads& threads) {
  if (threads.threads <= 1 || !S_ISREG(info.st_mode)) return false;
  return info.st_size / static_cast<long long>(threads.blockBytes) >= kChunksForThreads;
}

bool FoldFileInParts(int fd, const FoldThreads& threads, PartsFold& fold) {
  struct stat before {};
  if (Files().Fstat(fd, &before) != 0 || !FileWantsThreads(before, threads)) return false;
  std::vector<Part> parts = CutParts(fd, before.st_size, threads);
  PageAlignedBytes buffers = NewPageAlignedBytes(parts.size() * threads.readBytes);
  for (std::size_t i = 0; i < parts.size(); ++i) parts[i].buffer = buffers.get() + i * threads.readBytes;
  WorkQueue queue;
  // This thread is one of them: it reads a part no worker has taken up.
  if (!StartWorkers(queue, static_cast<int>(parts.size()) - 1)) return false;
  // Added after the queue's own step, so it runs before the workers are
  // joined: a worker then stops within a block.
  static bool stepAdded = false;
  if (!stepAdded) {
    AddExitStep(StopParts);
    stepAdded = true;
  }
  stopParts.store(false);
  for (Part& part : parts) {
    part.task = {ReadAndFoldPart, &part};
    SubmitTask(queue, part.task);
  }
  fold = {};
  bool whole = true;
  for (Part& part : parts) {
    AwaitTask(queue, part.task);
    if (part.error != 0) EndOnFileError(part.error, FileRole::kQuote, FileOp::kRead);
    whole = whole && part.whole;
    fold.crc = CombineCrc(fold.crc, part.crc, static_cast<std::size_t>(part.end - part.begin));
  }
  StopWorkers(queue);
  fold.steady = whole && StayedAsItWas(fd, before, buffers.get());
  return true;
}
