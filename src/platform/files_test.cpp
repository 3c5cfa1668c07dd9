#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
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
      {"a\rb", {"a", "b"}},    // lone CR ends a line
      {"a\nb\r\n", {"a\nb"}},  // lone LF stays in the line
      {"a\r\r\nb", {"a", "", "b"}},
      {"last", {"last"}},  // no line end at the end
      {"a\r\nb\x1a"
       "c\r\nd",
       {"a", "b"}},  // Ctrl-Z ends the file
      {"\x1a"
       "x",
       {}},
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
      {"a\r\n\nb", {"a", "", "b"}},  // the LF of a CR LF ends no second line
      {"a\n\x1a"
       "b\n",
       {"a"}},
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
      {"Ada\nTue\n", true}, {"Ada\r\nTue\n", false}, {"Ada\rTue\n", false}, {"\nAda", true},
      {"", false},          {"no line end", false},  {"a\x1a\nb", false},  // Ctrl-Z ends the file before the LF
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
      {std::string(64 * 1024 - 1, 'x') + "\nrest", true},    // the last byte it looks at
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

// A fold that sees the order of the bytes (h * 31 + b), and how two of
// its values join, as a fingerprint's do.
std::uint32_t FoldHash(std::uint32_t value, const unsigned char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) value = value * 31 + bytes[i];
  return value;
}

std::uint32_t CombineHash(std::uint32_t value, std::uint32_t folded, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) value *= 31;
  return value + folded;
}

std::uint32_t HashOf(std::string_view bytes) {
  return FoldHash(0, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// One step of a writer's input: bytes written (or laid in place), or
// bytes folded elsewhere and handed over whole.
struct WriterStep {
  enum Kind { kBytes, kInPlace, kFolded } kind;
  std::size_t size;
};

// Pieces folded elsewhere share the block with bytes written around them:
// every byte goes out once, in order, and is folded once.
TEST(ByteWriterTest, FoldedPiecesAndWrittenBytesGoOutInOrderFoldedOnce) {
  const std::size_t block = kWriteBlockBytes;
  using K = WriterStep;
  struct Case {
    const char* label;
    std::vector<WriterStep> steps;
  } cases[] = {
      {"small folded pieces over many blocks", std::vector<WriterStep>(900, {K::kFolded, 1000})},
      {"chunk-sized pieces with lines between",
       {{K::kBytes, 6},
        {K::kFolded, 115000},
        {K::kInPlace, 70},
        {K::kFolded, 115000},
        {K::kFolded, 115000},
        {K::kInPlace, 70},
        {K::kBytes, 20}}},
      {"a piece that fills the block exactly, then one over it",
       {{K::kBytes, 10}, {K::kFolded, block - 10}, {K::kFolded, block}, {K::kFolded, block + 1}, {K::kInPlace, 5}}},
      {"a piece larger than the block after bytes", {{K::kInPlace, 100}, {K::kFolded, 3 * block}, {K::kBytes, 1}}},
      {"folded first and last", {{K::kFolded, 1}, {K::kBytes, block + 7}, {K::kFolded, 2}}},
  };
  TempDir temp;
  for (const Case& c : cases) {
    std::string inMemory;
    ByteWriter memory = ByteWriterOnMemory(&inMemory, FileRole::kQuote);
    ByteWriter file;
    ASSERT_EQ(CreateByteFile(temp.At("q"), FileRole::kQuote, file), 0);
    std::string expected;
    for (ByteWriter* writer : {&memory, &file}) {
      writer->fold = FoldHash;
      writer->combine = CombineHash;
      expected.clear();
      for (const WriterStep& step : c.steps) {
        std::string piece(step.size, '\0');
        for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>('a' + (expected.size() + i) % 23);
        if (step.kind == K::kBytes) WriteBytes(*writer, piece);
        if (step.kind == K::kInPlace) piece.copy(WriteInPlace(*writer, piece.size()), piece.size());
        if (step.kind == K::kFolded) WriteFoldedBytes(*writer, piece, HashOf(piece));
        expected += piece;
      }
    }
    FlushBytes(memory);
    CloseByteFile(file);
    EXPECT_TRUE(inMemory == expected) << c.label;
    EXPECT_TRUE(ReadFileBytes(temp.At("q")) == expected) << c.label;
    EXPECT_EQ(memory.foldedValue, HashOf(expected)) << c.label;
    EXPECT_EQ(file.foldedValue, HashOf(expected)) << c.label;
  }
}

// Folded pieces have passed the stage already: they go out as they are,
// after what the stage made of the bytes before them.
TEST(ByteWriterTest, FoldedPiecesSkipTheStage) {
  std::string inMemory;
  ByteWriter writer = ByteWriterOnMemory(&inMemory, FileRole::kQuote);
  writer.stage = DoubleTheAs;
  WriteBytes(writer, "bab");
  WriteFoldedBytes(writer, "aa", 0);
  WriteBytes(writer, "ca");
  FlushBytes(writer);
  EXPECT_EQ(inMemory, "baabaacaa");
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
