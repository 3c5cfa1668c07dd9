// Files with the BBS's text rules, and buffered byte output.
//
// Text rules: a line ends at CR LF or at a lone CR; a lone LF stays in the
// line unless the reader is told otherwise (lfEndsLine). Byte 26 (Ctrl-Z)
// ends a text file just as its physical end does.
// Every operation is checked: a failed read, write or close ends the
// program with its run-time error (FileRole tells which file it was).
// Opening and creating return the errno instead, because some callers end
// with another code when they fail.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/exit.h"

struct TextReader {
  int fd = -1;                 // -1: reading from memory (or closed)
  FileRole role = FileRole::kMessage;
  std::string buffer;          // bytes read ahead
  std::size_t pos = 0;         // next unread byte in buffer
  bool physicalEnd = false;    // nothing more to read from fd
  bool lfEndsLine = false;     // a lone LF ends a line too (Linux text)
};

// Opens path for reading. Returns 0, or the errno (EISDIR for a directory).
// The reader starts with the classic line ends.
int OpenTextFile(const std::string& path, FileRole role, TextReader& reader);
// A reader over bytes held in memory, for tests and fuzzing.
TextReader TextReaderOnBytes(std::string_view bytes, FileRole role);
void CloseTextFile(TextReader& reader);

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

// Turns a block of the bytes written into the bytes that go out (the
// quote's colour codes in another dialect, say). Takes what it can of
// block, sets taken to how many bytes that was and returns what goes out,
// which may lie in scratch, the stage's own storage kept from block to
// block; the rest of block (a code cut off by its end) starts the next
// block. With last set it must take them all.
using OutputStage = std::string_view (*)(std::string_view block, bool last, std::size_t& taken,
                                         std::string& scratch);

struct ByteWriter {
  int fd = -1;
  FileRole role = FileRole::kQuote;
  std::string buffer;
  std::string* memory = nullptr;  // when set, bytes go here instead of fd
  OutputStage stage = nullptr;    // when set, every block passes through it
  std::string scratch;            // the stage's storage
};

// Creates path (replacing an existing file) for writing. Returns 0 or errno.
int CreateByteFile(const std::string& path, FileRole role, ByteWriter& writer);
ByteWriter ByteWriterOnMemory(std::string* target, FileRole role);
void WriteBytes(ByteWriter& writer, std::string_view bytes);
// Everything written so far goes out (a stage takes it as the end).
void FlushBytes(ByteWriter& writer);
void CloseByteFile(ByteWriter& writer);

// Writes all of bytes to fd, retrying short writes; returns 0 or errno.
int WriteAll(int fd, std::string_view bytes);
