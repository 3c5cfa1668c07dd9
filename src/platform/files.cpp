#include "platform/files.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/aligned_bytes.h"
#include "platform/control_bytes.h"
#include "platform/file_system.h"
#include "platform/signals.h"

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Byte 26 ends a text file: the buffer is cut just before the first one and
// the reader counts as physically ended there, so the line reader needs
// no search for it of its own, and the byte itself stays unread for good.
// Only the bytes from from on are new.
void CutAtCtrlZ(TextReader& reader, std::size_t from = 0) {
  if (from >= reader.buffer.size()) return;
  const char* begin = reader.buffer.data();
  const void* end = std::memchr(begin + from, kCtrlZ, reader.buffer.size() - from);
  if (end == nullptr) return;
  reader.buffer.resize(static_cast<std::size_t>(static_cast<const char*>(end) - begin));
  reader.physicalEnd = true;
}

// Reads up to count bytes into into; 0 at the physical end.
std::size_t ReadChunk(TextReader& reader, char* into, std::size_t count) {
  for (;;) {
    ssize_t n = Files().Read(reader.fd, into, count);
    // After every read, not only an interrupted one: a file that never
    // blocks (/dev/zero, a huge message) would otherwise keep a signal
    // waiting until its end.
    EndIfSignalled();
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) EndOnFileError(errno, reader.role, FileOp::kRead);
    if (n == 0) reader.physicalEnd = true;
    return static_cast<std::size_t>(n);
  }
}

// Makes sure an unread byte is buffered; false at the end (physical or
// byte 26).
bool Fill(TextReader& reader) {
  if (reader.pos < reader.buffer.size()) return true;
  if (reader.fd < 0 || reader.physicalEnd) return false;
  reader.buffer.resize(kChunk + kReadAlignment);
  // The bytes start where a read lands fast (aligned_bytes.h); the few
  // before them count as read.
  std::size_t start = BytesToReadAlignment(reader.buffer.data());
  reader.pos = start;
  reader.buffer.resize(start + ReadChunk(reader, reader.buffer.data() + start, kChunk));
  CutAtCtrlZ(reader, start);
  return reader.pos < reader.buffer.size();
}

// Reads more after the unread bytes, which move to the front of the
// buffer, just far enough from it that the read lands on a 64-byte
// boundary; a buffer they fill grows. False when nothing more came.
bool ReadOn(TextReader& reader) {
  if (reader.fd < 0 || reader.physicalEnd) return false;
  std::size_t kept = reader.buffer.size() - reader.pos;
  if (reader.buffer.size() < kept + kChunk + kReadAlignment) reader.buffer.resize(kept + kChunk + kReadAlignment);
  std::size_t start = BytesToReadAlignment(reader.buffer.data() + kept);
  if (reader.pos != start) std::memmove(reader.buffer.data() + start, reader.buffer.data() + reader.pos, kept);
  reader.pos = start;
  reader.buffer.resize(start + kept + kChunk);
  reader.buffer.resize(start + kept + ReadChunk(reader, reader.buffer.data() + start + kept, kChunk));
  CutAtCtrlZ(reader, start + kept);
  return reader.buffer.size() > start + kept;
}

// An open that a signal interrupted (a FIFO waits for its other end) ends
// the run as that signal does, not as a file that cannot be opened.
int FailedOpen(int error) {
  if (error == EINTR) EndIfSignalled();
  return error;
}

void AppendKept(std::string& line, const char* bytes, std::size_t n, std::size_t maxBytes) {
  if (line.size() >= maxBytes) return;
  line.append(bytes, std::min(n, maxBytes - line.size()));
}

// True when one of the 8 bytes at p is a CR or an LF.
bool HoldsCrOrLf(const char* p) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  std::uint64_t cr = word ^ (kOnes * '\r');  // a zero byte where a CR was
  std::uint64_t lf = word ^ (kOnes * '\n');
  return (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs;
}

// The first CR, or also LF when kLfEnds, in [begin, begin + n).
template <bool kLfEnds>
const char* FindLineEnd(const char* begin, std::size_t n) {
  if constexpr (!kLfEnds) return static_cast<const char*>(std::memchr(begin, '\r', n));
  // Searching for each byte on its own could run to the end of the buffer
  // for every line of a file that has only the other one; eight bytes at
  // a time for both keeps to the line.
  const char* p = begin;
  const char* end = begin + n;
  while (end - p >= 8 && !HoldsCrOrLf(p)) p += 8;
  for (; p != end; ++p) {
    if (*p == '\r' || *p == '\n') return p;
  }
  return nullptr;
}

// The reader on fd, just opened (a directory is refused).
int ReadOpenedTextFile(int fd, TextReader& reader) {
  struct stat info {};
  bool known = Files().Fstat(fd, &info) == 0;
  if (known && S_ISDIR(info.st_mode)) {
    Files().Close(fd);
    return EISDIR;
  }
  if (known && S_ISREG(info.st_mode)) reader.knownSize = info.st_size;
  reader.fd = fd;
  return 0;
}

}  // namespace

int OpenTextFile(const std::string& path, FileRole role, TextReader& reader) {
  reader = TextReader{};
  reader.role = role;
  int fd = Files().Open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return FailedOpen(errno);
  return ReadOpenedTextFile(fd, reader);
}

int OpenTextFileIn(int folderFd, const std::string& name, FileRole role, TextReader& reader) {
  reader = TextReader{};
  reader.role = role;
  int fd = Files().Openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
  if (fd < 0) return FailedOpen(errno);
  return ReadOpenedTextFile(fd, reader);
}

TextReader TextReaderOnBytes(std::string_view bytes, FileRole role) {
  TextReader reader;
  reader.role = role;
  reader.buffer.assign(bytes);
  reader.physicalEnd = true;
  reader.knownSize = static_cast<long long>(bytes.size());
  CutAtCtrlZ(reader);
  return reader;
}

TextReader TextReaderOwningBytes(std::string&& bytes, FileRole role) {
  TextReader reader;
  reader.role = role;
  reader.knownSize = static_cast<long long>(bytes.size());
  reader.buffer = std::move(bytes);
  reader.physicalEnd = true;
  CutAtCtrlZ(reader);
  return reader;
}

void CloseTextFile(TextReader& reader) {
  int fd = reader.fd;
  FileRole role = reader.role;
  reader = TextReader{};
  reader.role = role;
  if (fd >= 0 && Files().Close(fd) != 0) EndOnFileError(errno, role, FileOp::kClose);
}

bool NextLineEndIsLoneLf(TextReader& reader) {
  std::size_t searched = 0;  // bytes after pos already looked at
  while (Fill(reader)) {
    std::size_t available = reader.buffer.size() - reader.pos;
    const char* begin = reader.buffer.data() + reader.pos;
    const char* end = FindLineEnd<true>(begin + searched, available - searched);
    if (end != nullptr) return *end == '\n';
    searched = available;
    if (searched >= kChunk || !ReadOn(reader)) return false;
  }
  return false;
}

bool AtTextEnd(TextReader& reader) { return !Fill(reader) || reader.buffer[reader.pos] == kCtrlZ; }

void ReadTextLine(TextReader& reader, std::string& line) { ReadTextLine(reader, line, std::string::npos); }

namespace {

// One loop for each rule, so the classic one is as it always was.
template <bool kLfEnds>
void ReadLineWithEnds(TextReader& reader, std::string& line, std::size_t maxBytes) {
  // The buffer never holds a byte 26 (it is cut off as it comes in), so a
  // line end is the only byte to look for; a line may run across chunks.
  while (Fill(reader)) {
    const char* begin = reader.buffer.data() + reader.pos;
    std::size_t available = reader.buffer.size() - reader.pos;
    const char* end = FindLineEnd<kLfEnds>(begin, available);
    std::size_t length = end != nullptr ? static_cast<std::size_t>(end - begin) : available;
    AppendKept(line, begin, length, maxBytes);
    reader.pos += length;
    if (end != nullptr) {
      ++reader.pos;
      if (*end == '\r' && Fill(reader) && reader.buffer[reader.pos] == '\n') ++reader.pos;
      return;
    }
  }
}

}  // namespace

void ReadTextLine(TextReader& reader, std::string& line, std::size_t maxBytes) {
  line.clear();
  if (reader.lfEndsLine) {
    ReadLineWithEnds<true>(reader, line, maxBytes);
  } else {
    ReadLineWithEnds<false>(reader, line, maxBytes);
  }
}

void SkipTextLine(TextReader& reader) {
  std::string ignored;
  ReadTextLine(reader, ignored, 0);
}

char PeekTextByte(TextReader& reader) {
  if (AtTextEnd(reader)) return kCtrlZ;
  return reader.buffer[reader.pos];
}

char ReadTextByte(TextReader& reader) {
  if (AtTextEnd(reader)) return kCtrlZ;
  return reader.buffer[reader.pos++];
}

std::size_t TakeTextBytes(TextReader& reader, char* into, std::size_t count) {
  if (reader.pos == reader.buffer.size() && reader.fd >= 0 && !reader.physicalEnd && count >= kChunk) {
    // Nothing buffered: straight into place, without the buffer between.
    std::size_t n = ReadChunk(reader, into, count);
    const void* end = std::memchr(into, kCtrlZ, n);
    if (end == nullptr) return n;
    reader.physicalEnd = true;
    return static_cast<std::size_t>(static_cast<const char*>(end) - into);
  }
  if (!Fill(reader)) return 0;
  std::size_t n = std::min(count, reader.buffer.size() - reader.pos);
  std::memcpy(into, reader.buffer.data() + reader.pos, n);
  reader.pos += n;
  return n;
}

void PutBackTextBytes(TextReader& reader, std::string_view bytes) {
  reader.buffer.replace(0, reader.pos, bytes);
  reader.pos = 0;
}

bool MarkTextPlace(TextReader& reader, TextPlace& place) {
  place.pos = reader.pos;
  if (reader.fd < 0) return true;
  if (reader.knownSize < 0) return false;
  off_t offset = Files().Lseek(reader.fd, 0, SEEK_CUR);
  if (offset < 0) EndOnFileError(errno, reader.role, FileOp::kSeek);
  place.offset = offset;
  place.buffer = reader.buffer;
  place.physicalEnd = reader.physicalEnd;
  return true;
}

void ReturnToTextPlace(TextReader& reader, TextPlace& place) {
  reader.pos = place.pos;
  if (reader.fd < 0) return;
  if (Files().Lseek(reader.fd, static_cast<off_t>(place.offset), SEEK_SET) < 0) {
    EndOnFileError(errno, reader.role, FileOp::kSeek);
  }
  reader.buffer = std::move(place.buffer);
  reader.physicalEnd = place.physicalEnd;
}

bool ReadTextLineAcrossBlocks(TextReader& reader, std::string_view& line, bool& holdsColorByte) {
  holdsColorByte = false;
  std::size_t scanned = 0;  // bytes of the line from pos on, known to hold no CR
  for (;;) {
    const char* begin = reader.buffer.data() + reader.pos;
    std::size_t available = reader.buffer.size() - reader.pos;
    LineScan scan = ScanLine(begin + scanned, available - scanned);
    holdsColorByte = holdsColorByte || scan.holdsColorByte;
    std::size_t length = scanned + scan.length;
    bool lineEnds = scan.foundCr && length + 1 < available;
    if (!lineEnds && ReadOn(reader)) {
      scanned = length;
      continue;
    }
    // ReadOn may have moved the bytes, even when nothing more came.
    line = std::string_view(reader.buffer.data() + reader.pos, length);
    if (length == 0 && !scan.foundCr) return false;
    reader.pos += length;
    if (scan.foundCr) {
      ++reader.pos;
      if (reader.pos < reader.buffer.size() && reader.buffer[reader.pos] == '\n') ++reader.pos;
    }
    return true;
  }
}

int CreateByteFile(const std::string& path, FileRole role, ByteWriter& writer) {
  writer = ByteWriter{};
  writer.role = role;
  int fd = Files().Open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return FailedOpen(errno);
  writer.fd = fd;
  return 0;
}

void ReserveRoomToWrite(ByteWriter& writer, long long bytes) {
  struct statfs where {};
  if (writer.fd < 0 || bytes <= 0 || Files().Fstatfs(writer.fd, &where) != 0 || where.f_type != EXT4_SUPER_MAGIC) {
    return;
  }
  writer.roomReserved = Files().Fallocate(writer.fd, FALLOC_FL_KEEP_SIZE, writer.written, bytes) == 0;
}

ByteWriter ByteWriterOnMemory(std::string* target, FileRole role) {
  ByteWriter writer;
  writer.role = role;
  writer.memory = target;
  return writer;
}

namespace {

// Hands bytes on to the file or the memory, folded first.
void HandOn(ByteWriter& writer, const char* bytes, std::size_t size) {
  if (size == 0) return;
  if (writer.fold != nullptr) {
    writer.foldedValue = writer.fold(writer.foldedValue, reinterpret_cast<const unsigned char*>(bytes), size);
  }
  if (writer.memory != nullptr) {
    writer.memory->append(bytes, size);
    return;
  }
  int error = WriteAll(writer.fd, std::string_view(bytes, size));
  if (error != 0) EndOnFileError(error, writer.role, FileOp::kWrite);
  writer.written += static_cast<long long>(size);
}

// The block goes out, through the stage when there is one; what the stage
// leaves (a code cut off by the block's end) moves to the block's front.
void FlushBlock(ByteWriter& writer, bool last) {
  if (writer.blockUsed == 0) return;
  std::string_view block(writer.block.get(), writer.blockUsed);
  if (writer.stage == nullptr) {
    writer.blockUsed = 0;
    HandOn(writer, block.data(), block.size());
    return;
  }
  std::size_t taken = 0;
  std::string_view out = writer.stage(block, last, taken, writer.scratch);
  HandOn(writer, out.data(), out.size());
  std::memmove(writer.block.get(), writer.block.get() + taken, block.size() - taken);
  writer.blockUsed = block.size() - taken;
}

}  // namespace

char* WriteInPlaceAfterFlush(ByteWriter& writer, std::size_t count) {
  if (!writer.block) {
    // Untouched, the block's pages cost no memory: a short file touches few.
    writer.block.reset(new char[kWriteBlockBytes]);
    writer.blockSize = kWriteBlockBytes;
  }
  if (writer.blockUsed + count > writer.blockSize) FlushBlock(writer, false);
  if (writer.blockUsed + count > writer.blockSize) {
    // What a stage left and count do not fit together: a larger block.
    std::size_t size = writer.blockUsed + count;
    std::unique_ptr<char[]> larger(new char[size]);
    std::memcpy(larger.get(), writer.block.get(), writer.blockUsed);
    writer.block = std::move(larger);
    writer.blockSize = size;
  }
  char* room = writer.block.get() + writer.blockUsed;
  writer.blockUsed += count;
  return room;
}

void WriteBytes(ByteWriter& writer, std::string_view bytes) {
  if (bytes.size() > kWriteBlockBytes && writer.stage == nullptr) {
    // Too big for the block: out as it is, after what the block holds.
    FlushBlock(writer, false);
    HandOn(writer, bytes.data(), bytes.size());
    return;
  }
  while (!bytes.empty()) {
    std::size_t n = std::min(bytes.size(), kWriteBlockBytes);
    std::memcpy(WriteInPlace(writer, n), bytes.data(), n);
    bytes.remove_prefix(n);
  }
}

void FlushBytes(ByteWriter& writer) { FlushBlock(writer, true); }

void WriteFoldedBytes(ByteWriter& writer, std::string_view bytes, std::uint32_t folded) {
  FlushBlock(writer, true);
  ByteFoldFn fold = writer.fold;
  writer.fold = nullptr;  // folded already
  HandOn(writer, bytes.data(), bytes.size());
  writer.fold = fold;
  if (fold != nullptr) writer.foldedValue = writer.combine(writer.foldedValue, folded, bytes.size());
}

void CloseByteFile(ByteWriter& writer) {
  FlushBytes(writer);
  // To the size it has: the kept blocks past it go. Should that fail, they
  // stay the file's until it is removed or written again, and its bytes
  // are whole all the same.
  if (writer.roomReserved) Files().Ftruncate(writer.fd, writer.written);
  int fd = writer.fd;
  FileRole role = writer.role;
  std::uint32_t folded = writer.foldedValue;
  writer = ByteWriter{};
  writer.foldedValue = folded;
  if (fd >= 0 && Files().Close(fd) != 0) EndOnFileError(errno, role, FileOp::kClose);
}

namespace {

// A BBS may hand over a non-blocking pipe or socket: wait until it takes
// more (or a signal ends the run) instead of calling that a failed write.
void WaitUntilWritable(int fd) {
  pollfd fds[2] = {{fd, POLLOUT, 0}, {SignalWakeFd(), POLLIN, 0}};
  poll(fds, SignalWakeFd() >= 0 ? 2 : 1, -1);
  EndIfSignalled();
}

}  // namespace

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A write that a signal cut short (or kept from starting) returns here
    // rather than being retried: the run ends at once, however stalled the
    // line on the other side is.
    EndIfSignalled();
    ssize_t n = Files().Write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      WaitUntilWritable(fd);
      continue;
    }
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}
