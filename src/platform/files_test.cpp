#include "platform/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

std::vector<std::string> Lines(std::string_view bytes, bool lfEnds = false) {
  TextReader reader = TextReaderOnBytes(bytes, FileRole::kMessage);
  reader.lfEndsLine = lfEnds;
  std::vector<std::string> lines;
  while (!AtTextEnd(reader)) {
    lines.emplace_back();
    ReadTextLine(reader, lines.back());
  }
  return lines;
}

using L = std::vector<std::string>;

TEST(TextReaderTest, FollowsTheBbsTextRules) {
  struct Case {
    std::string_view bytes;
    L lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},                       // lone CR ends a line
      {"a\nb\r\n", {"a\nb"}},                     // lone LF stays in the line
      {"a\r\r\nb", {"a", "", "b"}},
      {"last", {"last"}},                         // no line end at the end
      {"a\r\nb\x1a" "c\r\nd", {"a", "b"}},        // Ctrl-Z ends the file
      {"\x1a" "x", {}},
      {std::string_view("a\0b\r\n", 5), {std::string("a\0b", 3)}},
      {"\r\n\r\n", {"", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(c.bytes), c.lines) << c.bytes;
}

TEST(TextReaderTest, LoneLfEndsALineWhenAsked) {
  struct Case {
    std::string_view bytes;
    L lines;
  } cases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},  // all three line ends in one file
      {"a\n\r\nb", {"a", "", "b"}},            // LF, then CR LF: an empty line between
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\n\nb", {"a", "", "b"}},            // the LF of a CR LF ends no second line
      {"a\n\x1a" "b\n", {"a"}},
      {"\n", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(c.bytes, true), c.lines) << c.bytes;
}

TEST(TextReaderTest, PeekLeavesTheByteToRead) {
  TextReader reader = TextReaderOnBytes("\x04x", FileRole::kMessage);
  EXPECT_EQ(PeekTextByte(reader), '\x04');
  EXPECT_EQ(ReadTextByte(reader), '\x04');
  EXPECT_EQ(PeekTextByte(reader), 'x');
  ReadTextByte(reader);
  EXPECT_EQ(PeekTextByte(reader), '\x1a');
}

TEST(TextReaderTest, BoundedReadKeepsTheStartAndSkipsTheRest) {
  TextReader reader = TextReaderOnBytes("abcdefgh\r\nnext\r\n", FileRole::kMessage);
  std::string line;
  ReadTextLine(reader, line, 3);
  EXPECT_EQ(line, "abc");
  ReadTextLine(reader, line, 3);
  EXPECT_EQ(line, "nex");
  ReadTextLine(reader, line, 3);
  EXPECT_EQ(line, "");  // at the end: empty, not an error
}

TEST(TextReaderTest, SingleBytesComeUnchangedAndTheEndGivesCtrlZ) {
  TextReader reader = TextReaderOnBytes("4\r\n", FileRole::kConfiguration);
  EXPECT_EQ(ReadTextByte(reader), '4');
  EXPECT_EQ(ReadTextByte(reader), '\r');
  EXPECT_EQ(ReadTextByte(reader), '\n');
  EXPECT_EQ(ReadTextByte(reader), '\x1a');
  EXPECT_EQ(ReadTextByte(reader), '\x1a');
  EXPECT_TRUE(AtTextEnd(reader));
}

TEST(TextReaderTest, LinesAcrossReadChunksOfARealFile) {
  TempDir temp;
  const std::string& dir = temp.path;
  // A CR as the last byte of the first 64 KiB chunk and its LF in the next,
  // and a line longer than a chunk.
  std::string first(64 * 1024 - 1, 'x');
  std::string longLine(200 * 1024, 'y');
  WriteFileBytes(dir + "/m", first + "\r\n" + longLine + "\r\nend");
  TextReader reader;
  ASSERT_EQ(OpenTextFile(dir + "/m", FileRole::kMessage, reader), 0);
  std::string line;
  ReadTextLine(reader, line);
  EXPECT_EQ(line, first);
  ReadTextLine(reader, line);
  EXPECT_EQ(line, longLine);
  ReadTextLine(reader, line);
  EXPECT_EQ(line, "end");
  EXPECT_TRUE(AtTextEnd(reader));
  CloseTextFile(reader);
}

// The look at the first line end reads ahead but consumes nothing, and
// in a real file looks no further than its first 64 KiB.
TEST(TextReaderTest, TellsALoneLfAsTheFirstLineEnd) {
  struct Case {
    std::string_view bytes;
    bool loneLf;
  } cases[] = {
      {"Ada\nTue\n", true},   {"Ada\r\nTue\n", false}, {"Ada\rTue\n", false},
      {"\nAda", true},        {"", false},              {"no line end", false},
      {"a\x1a\nb", false},     // Ctrl-Z ends the file before the LF
  };
  for (const Case& c : cases) {
    TextReader reader = TextReaderOnBytes(c.bytes, FileRole::kMessage);
    EXPECT_EQ(NextLineEndIsLoneLf(reader), c.loneLf) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(reader.pos, 0u);
  }
  TempDir temp;
  struct FileCase {
    std::string bytes;
    bool loneLf;
  } files[] = {
      {std::string(64 * 1024 - 1, 'x') + "\nrest", true},   // the last byte it looks at
      {std::string(64 * 1024 + 10, 'x') + "\nrest", false},  // beyond the look
  };
  for (const FileCase& f : files) {
    WriteFileBytes(temp.At("m"), f.bytes);
    TextReader reader;
    ASSERT_EQ(OpenTextFile(temp.At("m"), FileRole::kMessage, reader), 0);
    EXPECT_EQ(NextLineEndIsLoneLf(reader), f.loneLf) << f.bytes.size();
    std::string line;
    ReadTextLine(reader, line, 3);
    EXPECT_EQ(line, "xxx") << "the look consumed nothing";
    CloseTextFile(reader);
  }
}

TEST(TextReaderTest, OpeningReportsTheError) {
  TempDir temp;
  const std::string& dir = temp.path;
  TextReader reader;
  EXPECT_EQ(OpenTextFile(dir + "/missing", FileRole::kMessage, reader), ENOENT);
  EXPECT_EQ(OpenTextFile(dir, FileRole::kMessage, reader), EISDIR);
}

TEST(ByteWriterTest, WritesEverythingAndReplacesAnOldFile) {
  TempDir temp;
  const std::string& dir = temp.path;
  WriteFileBytes(dir + "/q", "old contents that are longer");
  ByteWriter writer;
  ASSERT_EQ(CreateByteFile(dir + "/q", FileRole::kQuote, writer), 0);
  std::string big(300 * 1024, 'z');
  WriteBytes(writer, "head\r\n");
  WriteBytes(writer, big);
  CloseByteFile(writer);
  EXPECT_EQ(ReadFileBytes(dir + "/q"), "head\r\n" + big);
  EXPECT_EQ(CreateByteFile(dir + "/none/q", FileRole::kQuote, writer), ENOENT);
  EXPECT_EQ(CreateByteFile(dir, FileRole::kQuote, writer), EISDIR);
}

// Doubles every byte "a" and holds back a trailing one until the next
// block, the way a stage keeps a code that the block's end cut in two.
std::string_view DoubleTheAs(std::string_view block, bool last, std::size_t& taken, std::string& scratch) {
  taken = !last && !block.empty() && block.back() == 'a' ? block.size() - 1 : block.size();
  scratch.clear();
  for (char c : block.substr(0, taken)) scratch.append(c == 'a' ? 2 : 1, c);
  return scratch;
}

TEST(ByteWriterTest, EveryBlockPassesThroughTheStageAndWhatItLeavesComesNext) {
  TempDir temp;
  std::string written;
  // Pieces that end with the held byte, so blocks end on one now and then.
  for (int i = 0; i < 200000; ++i) written += i % 3 == 0 ? "xyza" : "bca";
  std::string expected;
  std::size_t taken = 0;
  expected = DoubleTheAs(written, true, taken, expected);
  std::string inMemory;
  ByteWriter memory = ByteWriterOnMemory(&inMemory, FileRole::kQuote);
  ByteWriter file;
  ASSERT_EQ(CreateByteFile(temp.At("q"), FileRole::kQuote, file), 0);
  for (ByteWriter* writer : {&memory, &file}) {
    writer->stage = DoubleTheAs;
    for (int i = 0; i < 200000; ++i) WriteBytes(*writer, i % 3 == 0 ? "xyza" : "bca");
  }
  FlushBytes(memory);
  CloseByteFile(file);
  EXPECT_TRUE(inMemory == expected);
  EXPECT_TRUE(ReadFileBytes(temp.At("q")) == expected);
}

TEST(ByteWriterDeathTest, AFullDeviceEndsWithWriteError101) {
  EXPECT_EXIT(
      {
        ByteWriter writer;
        if (CreateByteFile("/dev/full", FileRole::kQuote, writer) != 0) _exit(1);
        WriteBytes(writer, "x");
        CloseByteFile(writer);
      },
      testing::ExitedWithCode(101), "");
}

}  // namespace
