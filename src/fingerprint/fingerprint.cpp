#include "fingerprint/fingerprint.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "fingerprint/crc32.h"
#include "fingerprint/parallel_fold.h"
#include "platform/aligned_bytes.h"
#include "platform/exit.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/replacement_file.h"
#include "platform/signals.h"

QuoteFingerprint FingerprintQuote(const std::string& path, FingerprintOpen open, const FoldThreads& threads) {
  // One buffer for every fingerprint of the run: nothing is allocated per
  // block, and a large buffer keeps the number of reads small.
  alignas(kPageBytes) static unsigned char fingerprintBuffer[kFingerprintReadBytes];
  int access = open == FingerprintOpen::kReadWrite ? O_RDWR : O_RDONLY;
  int fd = Files().Open(path.c_str(), access | O_CLOEXEC, 0);
  // A file that did not open shows up as "file not open" at its first read.
  if (fd < 0) EndOnRuntimeError(103, FileRole::kQuote, FileOp::kRead);
  PartsFold parts;
  bool folded = FoldFileInParts(fd, threads, parts);
  std::uint32_t crc = parts.crc;
  while (!folded) {
    ssize_t n = Files().Read(fd, fingerprintBuffer, kFingerprintReadBytes);
    EndIfSignalled();  // after every read: a quote that never ends must not hold a signal back
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) EndOnFileError(errno, FileRole::kQuote, FileOp::kRead);
    if (n == 0) break;
    crc = UpdateCrcBlock(crc, fingerprintBuffer, static_cast<std::size_t>(n));
  }
  if (Files().Close(fd) != 0) EndOnFileError(errno, FileRole::kQuote, FileOp::kClose);
  return {FormatHex8(crc), !folded || parts.steady};
}

std::string FingerprintFile(const std::string& path, FingerprintOpen open, const FoldThreads& threads) {
  return FingerprintQuote(path, open, threads).text;
}

void FoldFingerprint(ByteWriter& writer) {
  std::uint32_t (*fold)(std::uint32_t, const unsigned char*, std::size_t) = UpdateCrcBlock;
  writer.fold = fold;
  writer.combine = CombineCrc;
  writer.foldedValue = 0;
}

void WriteFingerprintRecord(std::uint32_t quoteCrc) {
  // A new file renamed over the name: a link planted there is replaced,
  // never written through, and no file the run did not make is touched.
  // Until it has its name, the record is as unfinished as the quote.
  ReplacementFile record;
  int err = CreateReplacement(kRecordFileName, FileRole::kRecord, record);
  // The quote file is already complete and closed; only the record is lost.
  if (err != 0) EndOnFileError(err, FileRole::kRecord, FileOp::kCreate);
  WriteBytes(record.writer, FormatHex8(quoteCrc));
  // A record that cannot take its name is one that could not be created.
  err = CommitReplacement(record);
  if (err != 0) EndOnFileError(err, FileRole::kRecord, FileOp::kCreate);
}
