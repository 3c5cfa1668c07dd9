#include "console/files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kChunk = 64 * 1024;
// Writes go out in larger blocks: a quote is bigger than its message, and
// the kernel's cost per write call showed in the whole run's time.
constexpr std::size_t kWriteBlock = 256 * 1024;
constexpr char kCtrlZ = 26;

// Byte 26 ends a text file: the buffer is cut just before the first one and
// the reader counts as physically ended there, so the line reader needs
// no search for it of its own, and the byte itself stays unread for good.
void CutAtCtrlZ(TextReader& reader) {
  const void* end = std::memchr(reader.buffer.data(), kCtrlZ, reader.buffer.size());
  if (end == nullptr) return;
  reader.buffer.resize(static_cast<std::size_t>(static_cast<const char*>(end) - reader.buffer.data()));
  reader.physicalEnd = true;
}

// Makes sure an unread byte is buffered; false at the end (physical or
// byte 26).
bool Fill(TextReader& reader) {
  if (reader.pos < reader.buffer.size()) return true;
  if (reader.fd < 0 || reader.physicalEnd) return false;
  reader.buffer.resize(kChunk);
  reader.pos = 0;
  for (;;) {
    ssize_t n = read(reader.fd, reader.buffer.data(), kChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) EndOnFileError(errno, reader.role, FileOp::kRead);
    reader.buffer.resize(static_cast<std::size_t>(n));
    if (n == 0) reader.physicalEnd = true;
    CutAtCtrlZ(reader);
    return reader.pos < reader.buffer.size();
  }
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

}  // namespace

int OpenTextFile(const std::string& path, FileRole role, TextReader& reader) {
  reader = TextReader{};
  reader.role = role;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    return EISDIR;
  }
  reader.fd = fd;
  return 0;
}

TextReader TextReaderOnBytes(std::string_view bytes, FileRole role) {
  TextReader reader;
  reader.role = role;
  reader.buffer.assign(bytes);
  reader.physicalEnd = true;
  CutAtCtrlZ(reader);
  return reader;
}

void CloseTextFile(TextReader& reader) {
  int fd = reader.fd;
  FileRole role = reader.role;
  reader = TextReader{};
  reader.role = role;
  if (fd >= 0 && close(fd) != 0) EndOnFileError(errno, role, FileOp::kClose);
}

bool AtTextEnd(TextReader& reader) {
  return !Fill(reader) || reader.buffer[reader.pos] == kCtrlZ;
}

void ReadTextLine(TextReader& reader, std::string& line) {
  ReadTextLine(reader, line, std::string::npos);
}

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

int CreateByteFile(const std::string& path, FileRole role, ByteWriter& writer) {
  writer = ByteWriter{};
  writer.role = role;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  writer.fd = fd;
  return 0;
}

ByteWriter ByteWriterOnMemory(std::string* target, FileRole role) {
  ByteWriter writer;
  writer.role = role;
  writer.memory = target;
  return writer;
}

namespace {

void WriteOut(ByteWriter& writer, std::string_view bytes) {
  if (writer.memory != nullptr) {
    writer.memory->append(bytes);
    return;
  }
  int error = WriteAll(writer.fd, bytes);
  if (error != 0) EndOnFileError(error, writer.role, FileOp::kWrite);
}

void FlushBlock(ByteWriter& writer, bool last) {
  if (writer.buffer.empty()) return;
  if (writer.stage == nullptr) {
    WriteOut(writer, writer.buffer);
    writer.buffer.clear();
    return;
  }
  std::size_t taken = 0;
  std::string_view out = writer.stage(writer.buffer, last, taken, writer.scratch);
  WriteOut(writer, out);
  writer.buffer.erase(0, taken);
}

}  // namespace

void WriteBytes(ByteWriter& writer, std::string_view bytes) {
  if (writer.memory != nullptr && writer.stage == nullptr) {
    writer.memory->append(bytes);
    return;
  }
  writer.buffer.append(bytes);
  if (writer.buffer.size() >= kWriteBlock) FlushBlock(writer, false);
}

void FlushBytes(ByteWriter& writer) { FlushBlock(writer, true); }

void CloseByteFile(ByteWriter& writer) {
  FlushBytes(writer);
  int fd = writer.fd;
  FileRole role = writer.role;
  writer = ByteWriter{};
  if (fd >= 0 && close(fd) != 0) EndOnFileError(errno, role, FileOp::kClose);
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
    ssize_t n = write(fd, bytes.data(), bytes.size());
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
