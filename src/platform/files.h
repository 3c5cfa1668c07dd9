// Files with the BBS's text rules, and buffered byte output.
//
// Text rules: a line ends at CR LF or at a lone CR; a lone LF stays in the
// line unless the reader is told otherwise (lfEndsLine). Byte 26 (Ctrl-Z)
// ends a text file just as its physical end does. Lines come copied out
// (ReadTextLine) or, for the quote engine's single pass, in place in the
// read buffer (ReadTextLineInPlace, which keeps the classic line ends).
// Every operation goes through the file seam (file_system.h) and is
// checked: a failed read, write or close ends the program with its
// run-time error (FileRole tells which file it was).
// Opening and creating return the errno instead, because some callers end
// with another code when they fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/exit.h"
#include "platform/line_scan.h"

struct TextReader {
  int fd = -1;  // -1: reading from memory (or closed)
  FileRole role = FileRole::kMessage;
  std::string buffer;        // bytes read ahead
  std::size_t pos = 0;       // next unread byte in buffer
  bool physicalEnd = false;  // nothing more to read from fd
  bool lfEndsLine = false;   // a lone LF ends a line too (Linux text)
  // A regular file's size when it was opened, or the bytes a reader on
  // memory started with; -1 for anything else (a pipe, a device).
  long long knownSize = -1;
};

// Opens path for reading. Returns 0, or the errno (EISDIR for a directory).
// The reader starts with the classic line ends.
int OpenTextFile(const std::string& path, FileRole role, TextReader& reader);
// The same for the file called name in the folder folderFd is open on,
// never through a link at that name (ELOOP).
int OpenTextFileIn(int folderFd, const std::string& name, FileRole role, TextReader& reader);
// A reader over bytes held in memory, for tests and fuzzing.
TextReader TextReaderOnBytes(std::string_view bytes, FileRole role);
// The same without a copy: the bytes become reader.buffer, which reading
// lines leaves as it is.
TextReader TextReaderOwningBytes(std::string&& bytes, FileRole role);
void CloseTextFile(TextReader& reader);

// True when the first line end after the reader's place is an LF without a
// CR before it (a Linux text file). Looks at no more than the first 64 KiB,
// which it keeps buffered, so that a file without line ends is never held
// whole; none found there counts as false. Consumes nothing.
bool NextLineEndIsLoneLf(TextReader& reader);
// True when the next byte is 26 or nothing is left.
bool AtTextEnd(TextReader& reader);
// Reads the next line whole (without its line end). At the end: empty.
void ReadTextLine(TextReader& reader, std::string& line);
// Keeps the first maxBytes bytes of the line and skips the rest of it.
void ReadTextLine(TextReader& reader, std::string& line, std::size_t maxBytes);
// Skips the next line through its line end.
void SkipTextLine(TextReader& reader);
// The next byte unchanged (CR and LF included); 26 at the end, consuming
// nothing.
char ReadTextByte(TextReader& reader);
// The byte ReadTextByte would return, without consuming it.
char PeekTextByte(TextReader& reader);
// Up to count of the next bytes as they are (line ends and all) into
// into: what is buffered first, then straight from the file. 0 at the end
// (physical or byte 26).
std::size_t TakeTextBytes(TextReader& reader, char* into, std::size_t count);
// Puts bytes back in front of whatever is still unread.
void PutBackTextBytes(TextReader& reader, std::string_view bytes);

// A place in a reader to read from again, for a second pass: on memory
// the position, on a regular file its offset and the bytes buffered then
// (no more than the reader's buffer holds).
struct TextPlace {
  std::size_t pos = 0;
  std::string buffer;
  bool physicalEnd = false;
  long long offset = 0;
};
// False for a reader that cannot go back (a pipe, a device).
bool MarkTextPlace(TextReader& reader, TextPlace& place);
// Reads on from place again; a failed seek is a run-time error.
void ReturnToTextPlace(TextReader& reader, TextPlace& place);

// Turns a block of the bytes written into the bytes that go out (the
// quote's colour codes in another dialect, say). Takes what it can of
// block, sets taken to how many bytes that was and returns what goes out,
// which may lie in scratch, the stage's own storage kept from block to
// block; the rest of block (a code cut off by its end) starts the next
// block. With last set it must take them all.
using OutputStage = std::string_view (*)(std::string_view block, bool last, std::size_t& taken, std::string& scratch);

// The next line whole, as ReadTextLine reads it, but in place: line is a
// view of the reader's buffer, valid until the next call on reader (the
// buffer grows to hold a line longer than itself), and holdsColorByte
// tells whether it holds a byte 3, found in the same scan as its end.
// False at the end (AtTextEnd), with line empty and nothing consumed.
bool ReadTextLineInPlace(TextReader& reader, std::string_view& line, bool& holdsColorByte);
// ReadTextLineInPlace for a line that the buffer does not hold whole.
bool ReadTextLineAcrossBlocks(TextReader& reader, std::string_view& line, bool& holdsColorByte);

inline bool ReadTextLineInPlace(TextReader& reader, std::string_view& line, bool& holdsColorByte) {
  const char* begin = reader.buffer.data() + reader.pos;
  std::size_t available = reader.buffer.size() - reader.pos;
  LineScan scan = ScanLine(begin, available);
  // A CR that is the last byte buffered may have its LF still to come.
  if (!scan.foundCr || scan.length + 1 >= available) return ReadTextLineAcrossBlocks(reader, line, holdsColorByte);
  line = std::string_view(begin, scan.length);
  holdsColorByte = scan.holdsColorByte;
  reader.pos += scan.length + (begin[scan.length + 1] == '\n' ? 2 : 1);
  return true;
}

// Folds written bytes into a running value, block by block, in order.
using ByteFoldFn = std::uint32_t (*)(std::uint32_t value, const unsigned char* bytes, std::size_t size);
// The value of folding, after value, bytes of size whose own fold from 0
// was folded: how a fold done elsewhere joins the running one.
using ByteCombineFn = std::uint32_t (*)(std::uint32_t value, std::uint32_t folded, std::size_t size);

struct ByteWriter {
  int fd = -1;
  FileRole role = FileRole::kQuote;
  std::unique_ptr<char[]> block;  // bytes not yet written; allocated at the first write
  std::size_t blockUsed = 0;
  std::size_t blockSize = 0;      // 0 until the block is allocated
  std::string* memory = nullptr;  // when set, bytes go here instead of fd
  OutputStage stage = nullptr;    // when set, every block passes through it
  std::string scratch;            // the stage's storage
  // When set, every byte handed to fd (or memory), after the stage, is
  // folded into foldedValue just before it goes; CloseByteFile keeps it.
  ByteFoldFn fold = nullptr;
  ByteCombineFn combine = nullptr;  // set with fold
  std::uint32_t foldedValue = 0;
  long long written = 0;      // bytes handed to fd
  bool roomReserved = false;  // ReserveRoomToWrite kept blocks past the end
};

// Creates path (replacing an existing file) for writing. Returns 0 or errno.
int CreateByteFile(const std::string& path, FileRole role, ByteWriter& writer);
ByteWriter ByteWriterOnMemory(std::string* target, FileRole role);
void WriteBytes(ByteWriter& writer, std::string_view bytes);
// Bytes go out in blocks this large: a quote is bigger than its message,
// and the kernel's cost per write call showed in the whole run's time.
inline constexpr std::size_t kWriteBlockBytes = 256 * 1024;
// Room for the next count bytes (at most kWriteBlockBytes), to be filled in
// place before the next call on writer: a line is put together where it
// is written from.
char* WriteInPlace(ByteWriter& writer, std::size_t count);
// WriteInPlace when the block is full or not yet there.
char* WriteInPlaceAfterFlush(ByteWriter& writer, std::size_t count);
// Everything written so far goes out (a stage takes it as the end).
void FlushBytes(ByteWriter& writer);
// After what was written so far, bytes that already passed a writer with
// the same stage and the same fold (from 0, giving folded) go out as they
// are, and join writer's fold.
void WriteFoldedBytes(ByteWriter& writer, std::string_view bytes, std::uint32_t folded);
// Closes the file; blocks kept past its end (ReserveRoomToWrite) are
// given back first.
void CloseByteFile(ByteWriter& writer);

// Where that makes writing faster (ext4, measured; never tmpfs, where it
// is slower), keeps blocks for about bytes more at the file's end, so
// that the writes find them allocated already; the file's size and bytes
// stay what is written. Only advice: when a step of it fails, the file is
// written as it would be without it.
void ReserveRoomToWrite(ByteWriter& writer, long long bytes);

// Writes all of bytes to fd, retrying short writes; returns 0 or errno.
int WriteAll(int fd, std::string_view bytes);

inline char* WriteInPlace(ByteWriter& writer, std::size_t count) {
  if (writer.blockSize - writer.blockUsed < count) return WriteInPlaceAfterFlush(writer, count);
  char* room = writer.block.get() + writer.blockUsed;
  writer.blockUsed += count;
  return room;
}
