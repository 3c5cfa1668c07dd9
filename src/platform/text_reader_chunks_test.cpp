// The line reader on a real file reads 64 KiB at a time; these tests put
// CR, LF and byte 26 on every position around a chunk boundary and compare
// what the reader returns with a plain byte-by-byte model of the rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "support/run_program.h"

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// The text rules, one byte at a time: byte 26 ends the file, a line ends
// at CR LF or a lone CR, a lone LF is text unless lfEnds.
std::vector<std::string> ModelLines(const std::string& bytes, std::size_t maxBytes, bool lfEnds) {
  std::string text = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> lines;
  std::size_t pos = 0;
  auto isEnd = [&](char c) { return c == '\r' || (lfEnds && c == '\n'); };
  while (pos < text.size()) {
    std::string line;
    while (pos < text.size() && !isEnd(text[pos])) line += text[pos++];
    if (pos < text.size()) ++pos;  // the CR or LF
    if (pos < text.size() && text[pos] == '\n' && text[pos - 1] == '\r') ++pos;
    lines.push_back(line.substr(0, maxBytes));
  }
  return lines;
}

std::vector<std::string> FileLines(const std::string& path, std::size_t maxBytes, bool lfEnds) {
  TextReader reader;
  EXPECT_EQ(OpenTextFile(path, FileRole::kMessage, reader), 0);
  reader.lfEndsLine = lfEnds;
  std::vector<std::string> lines;
  while (!AtTextEnd(reader)) {
    lines.emplace_back();
    ReadTextLine(reader, lines.back(), maxBytes);
  }
  std::string after;
  ReadTextLine(reader, after);
  EXPECT_EQ(after, "") << "a read at the end gives an empty line";
  EXPECT_EQ(ReadTextByte(reader), '\x1a');
  CloseTextFile(reader);
  return lines;
}

// The same file through the in-place reader, with whether each line holds
// a byte 3 checked on the way.
std::vector<std::string> FileLinesInPlace(const std::string& path) {
  TextReader reader;
  EXPECT_EQ(OpenTextFile(path, FileRole::kMessage, reader), 0);
  std::vector<std::string> lines;
  bool holdsColorByte = true;
  std::string_view line;
  while (ReadTextLineInPlace(reader, line, holdsColorByte)) {
    EXPECT_EQ(holdsColorByte, line.find('\x03') != std::string_view::npos) << "line " << lines.size() + 1;
    lines.emplace_back(line);
  }
  EXPECT_TRUE(AtTextEnd(reader));
  EXPECT_EQ(line, "") << "a read at the end gives an empty line";
  EXPECT_FALSE(ReadTextLineInPlace(reader, line, holdsColorByte));
  EXPECT_EQ(ReadTextByte(reader), '\x1a');
  CloseTextFile(reader);
  return lines;
}

std::string FileBytes(const std::string& path) {
  TextReader reader;
  EXPECT_EQ(OpenTextFile(path, FileRole::kMessage, reader), 0);
  std::string bytes;
  while (!AtTextEnd(reader)) bytes += ReadTextByte(reader);
  CloseTextFile(reader);
  return bytes;
}

// Shows where two line lists part, without printing 64 KiB lines.
std::string Describe(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += std::to_string(line.size()) + " ";
  return out;
}

TEST(TextReaderChunks, LineEndsAndCtrlZOnEveryPositionAroundTheChunkBoundary) {
  TempDir temp;
  const std::string path = temp.path + "/m";
  const std::string patterns[] = {"\r",   "\r\n",   "\n",       "\x1a", "\r\x1a", "\r\n\x1a",
                                  "\n\r", "\r\r\n", "\x1a\r\n", "\n\n", "\n\x1a"};
  for (const std::string& pattern : patterns) {
    for (std::size_t at = kChunk - 4; at <= kChunk + 2; ++at) {
      // A short line before the long one, and text after the pattern, so
      // a byte 26 visibly cuts something off.
      std::string bytes = "head\r\n" + std::string(at - 6, 'x') + pattern + "tail\r\nmore";
      WriteFileBytes(path, bytes);
      std::string where = "pattern of " + std::to_string(pattern.size()) + " bytes starting with " +
                          std::to_string(static_cast<int>(pattern[0])) + " at " + std::to_string(at);
      std::vector<std::string> inPlace = FileLinesInPlace(path);
      EXPECT_TRUE(inPlace == ModelLines(bytes, std::string::npos, false))
          << where << ", in place\n  got lengths " << Describe(inPlace);
      for (bool lfEnds : {false, true}) {
        for (std::size_t maxBytes : {std::string::npos, std::size_t{3}, kChunk - 3}) {
          std::vector<std::string> expected = ModelLines(bytes, maxBytes, lfEnds);
          std::vector<std::string> got = FileLines(path, maxBytes, lfEnds);
          EXPECT_TRUE(got == expected) << where << (lfEnds ? ", LF ends lines" : "") << ", at most " << maxBytes
                                       << " bytes a line\n  got lengths " << Describe(got) << "\n  want lengths "
                                       << Describe(expected);
        }
      }
      EXPECT_EQ(FileBytes(path), bytes.substr(0, bytes.find('\x1a'))) << where;
    }
  }
}

// Lines in place that outgrow the buffer several times over, with byte 3
// only near their ends, between lines that fit.
TEST(TextReaderChunks, InPlaceLinesLongerThanManyChunks) {
  TempDir temp;
  const std::string path = temp.path + "/m";
  std::string bytes = "short\r\n";
  for (std::size_t size : {3 * kChunk + 1, kChunk, 5 * kChunk - 7}) {
    bytes += std::string(size, 'y') +
             "\x03"
             "1\r\n" +
             "between\r\n";
  }
  bytes += std::string(2 * kChunk, 'z');  // the last line has no line end
  WriteFileBytes(path, bytes);
  std::vector<std::string> got = FileLinesInPlace(path);
  EXPECT_TRUE(got == ModelLines(bytes, std::string::npos, false)) << "got lengths " << Describe(got);
}

TEST(TextReaderChunks, CtrlZAsTheFirstByteOfALaterChunkEndsTheFile) {
  TempDir temp;
  const std::string path = temp.path + "/m";
  std::string first(2 * kChunk - 2, 'a');
  WriteFileBytes(path, first +
                           "\r\n\x1a"
                           "after\r\n");
  TextReader reader;
  ASSERT_EQ(OpenTextFile(path, FileRole::kMessage, reader), 0);
  std::string line;
  ReadTextLine(reader, line);
  EXPECT_EQ(line, first);
  EXPECT_TRUE(AtTextEnd(reader));
  for (int i = 0; i < 2; ++i) {
    ReadTextLine(reader, line);
    EXPECT_EQ(line, "");
    EXPECT_EQ(ReadTextByte(reader), '\x1a');  // the end consumes nothing
  }
  CloseTextFile(reader);
}

TEST(TextReaderChunks, InMemoryReaderStopsAtCtrlZLikeAFile) {
  TextReader reader = TextReaderOnBytes(
      "ab\r\ncd\x1a"
      "ef\r\n",
      FileRole::kMessage);
  std::string line;
  ReadTextLine(reader, line);
  EXPECT_EQ(line, "ab");
  EXPECT_EQ(ReadTextByte(reader), 'c');
  ReadTextLine(reader, line);
  EXPECT_EQ(line, "d");
  EXPECT_TRUE(AtTextEnd(reader));
  EXPECT_EQ(ReadTextByte(reader), '\x1a');
  ReadTextLine(reader, line);
  EXPECT_EQ(line, "");
}

}  // namespace
