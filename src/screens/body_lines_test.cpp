/*
 * Checks that body lines are counted and paged by the same rules: what ends a line, what ends the
 * message and which lines are dropped. The first tests run on bytes in memory without setting
 * options, the next on real files, and the last set command-line options. Those options live in
 * one shared object, so the fixture resets it before each use and after each test.
 */
#include "screens/body_lines.h"

#include <gtest/gtest.h>

#include "config/test_settings.h"
#include "options/command_line.h"
#include "quote/message/message_reader.h"
#include "screens/screens_testing.h"

namespace {

constexpr std::string_view kHeader = "Ada Orr\r\nMon Jun 14 21:35:08 1993\r\n";

// Makes a new reader for each call, as counting leaves the reader at the message's end.
long CountOf(std::string_view message) {
  TextReader reader = TextReaderOnBytes(message, FileRole::kMessage);
  return CountBodyLines(reader, TestOptions());
}

std::vector<std::string> PageOf(std::string_view message, long first, int count) {
  TextReader reader = TextReaderOnBytes(message, FileRole::kMessage);
  return ReadBodyLinePage(reader, TestOptions(), first, count);
}

// Each line carries its own number, so a page's text shows where in the message it came from.
std::string ManyLines(long count) {
  std::string message(kHeader);
  for (long i = 1; i <= count; ++i) message += "line " + std::to_string(i) + "\r\n";
  return message;
}

// The count must agree with the lines the quote job reads, or a range
// typed from the list would quote other lines.
TEST(BodyLinesTest, CountsLinesAsTheQuoteJobReadsThem) {
  struct Case {
    const char* name;
    std::string message;
    long count;
  };
  // Byte 26 after some text still leaves that text as a line; right after the header it leaves
  // none.
  const Case cases[] = {
      {"empty file", "", 0},
      {"sender only", "Ada Orr", 0},
      {"no line after the date", "Ada Orr\r\nMon", 0},
      {"header with its line end", std::string(kHeader), 0},
      {"one line without a line end", std::string(kHeader) + "one", 1},
      {"one line with a line end", std::string(kHeader) + "one\r\n", 1},
      {"empty lines count", std::string(kHeader) + "\r\n\r\n", 2},
      {"a lone CR ends a line", std::string(kHeader) + "a\rb\r", 2},
      {"a lone LF does not", std::string(kHeader) + "a\nb\r\n", 1},
      {"byte 26 ends the message",
       std::string(kHeader) + "a\r\n\x1a"
                              "b\r\nc\r\n",
       1},
      {"byte 26 within a line",
       std::string(kHeader) + "a\x1a"
                              "b\r\n",
       1},
      {"byte 26 right after the header",
       std::string(kHeader) + "\x1a"
                              "b\r\n",
       0},
      {"lines longer than any buffer", std::string(kHeader) + std::string(200000, 'w') + "\r\nx", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(CountOf(c.message), c.count) << c.name;
}

TEST(BodyLinesTest, PageHoldsOnlyItsOwnLines) {
  const long count = 300000;
  std::string message = ManyLines(count);
  struct Case {
    long first;
    int wanted;
    std::size_t size;
    const char* firstLine;
    const char* lastLine;
  };
  const Case cases[] = {
      {1, 17, 17, "line 1", "line 17"},
      {150000, 17, 17, "line 150000", "line 150016"},
      {299990, 17, 11, "line 299990", "line 300000"},
      {300000, 17, 1, "line 300000", "line 300000"},
      {1, 1, 1, "line 1", "line 1"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> page = PageOf(message, c.first, c.wanted);
    ASSERT_EQ(page.size(), c.size) << c.first;
    EXPECT_EQ(page.front(), c.firstLine) << c.first;
    EXPECT_EQ(page.back(), c.lastLine) << c.first;
  }
  const long emptyFirsts[] = {300001, 5000000, 0, -3};
  for (long first : emptyFirsts) EXPECT_TRUE(PageOf(message, first, 17).empty()) << first;
  EXPECT_TRUE(PageOf(message, 1, 0).empty());
}

TEST(BodyLinesTest, PageLinesAreCutAndLoseTheirMark) {
  // 402 bytes, of which 255 are kept: the two of the color code count toward the cut, leaving 253
  // letters.
  std::string longLine =
      "\x03"
      "4" +
      std::string(400, 'w');
  // Byte 1 is the continuation mark: dropped at a line's end, even when it is the whole line, but
  // kept in the middle. Byte 26 ends the message, so "after" is not shown.
  std::string message = std::string(kHeader) + longLine +
                        "\r\nnext\x01\r\n\x01\r\nmid\x01"
                        "dle\r\n" +
                        "end\x1a"
                        "after\r\n";
  std::vector<std::string> page = PageOf(message, 1, 17);
  ASSERT_EQ(page.size(), 5u);
  EXPECT_EQ(page[0], longLine.substr(0, kShownLineBytes));
  EXPECT_EQ(page[1], "next");  // the rest of the long line is skipped, not shown as a line
  EXPECT_EQ(page[2], "");
  EXPECT_EQ(page[3],
            "mid\x01"
            "dle");
  EXPECT_EQ(page[4], "end");
}

// The source reads the file afresh for each page: what it shows is the
// file as it is now, and a page after the count reads nothing held over.
TEST(BodyLinesTest, MessageBodyLinesReadsTheFileForEveryPage) {
  TempDir temp;
  std::string path = temp.At("MSG.TXT");
  WriteFileBytes(path, ManyLines(40));
  BodyLineSource source = MessageBodyLines(path, TestOptions());
  EXPECT_EQ(source.lineCount, 40);
  std::vector<std::string> page = source.readPage(35, 17);
  ASSERT_EQ(page.size(), 6u);
  EXPECT_EQ(page.front(), "line 35");
  EXPECT_EQ(page.back(), "line 40");
  EXPECT_EQ(source.readPage(35, 17), page);
  WriteFileBytes(path, std::string(kHeader) + "only\r\n");
  EXPECT_EQ(source.readPage(1, 17), std::vector<std::string>{"only"});
  EXPECT_TRUE(source.readPage(35, 17).empty());
}

TEST(BodyLinesDeathTest, MessageThatCannotBeOpenedEndsWithTwo) {
  TempDir temp;
  std::string path = temp.At("MSG.TXT");
  // The file is not there yet. The exit happens in a child process, so the test itself runs on.
  EXPECT_EXIT(MessageBodyLines(path, TestOptions()), testing::ExitedWithCode(2), "");
  WriteFileBytes(path, ManyLines(3));
  BodyLineSource source = MessageBodyLines(path, TestOptions());
  // Removed after a successful count, so the failure falls to the page's own open.
  ASSERT_EQ(unlink(path.c_str()), 0);
  EXPECT_EXIT(source.readPage(1, 17), testing::ExitedWithCode(2), "");
}

// Select Lines must number the lines as the quote job reads them under the
// run's options, or a range typed from the list would quote other lines.
class BodyLineOptionsTest : public testing::Test {
 protected:
  void TearDown() override { TestOptions() = ProgramOptions{}; }
  static void Use(const std::vector<std::string>& words) {
    // Starts from the defaults, so one case's options do not add to the next's.
    TestOptions() = ProgramOptions{};
    ASSERT_EQ(ParseCommandLine(words, TestOptions()).error, "");
  }
};

TEST_F(BodyLineOptionsTest, CountAndPagesFollowTheFormTheLineEndsAndDroppedControlLines) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string message;
    std::vector<std::string> lines;  // the whole list from line 1
  } cases[] = {
      {"body form: every line is a body line", {"--message-form=body"}, "one\ntwo\r\nthree", {"one", "two", "three"}},
      {"body form with dos line ends", {"--message-form=body", "--line-ends=dos"}, "one\ntwo\r\n", {"one\ntwo"}},
      {"header form with any line ends", {"--line-ends=any"}, "S\nD\na\nb\x01\n", {"a", "b"}},
      {"control lines dropped",
       {"--control-lines=drop"},
       std::string(kHeader) + "\x04"
                              "0PID: WWIV\r\none\r\n\x04"
                              "0X\r\n\x04"
                              "0Y\r\ntwo\r\n\x04"
                              "0END\r\n",
       {"one", "two"}},
      {"control lines kept",
       {},
       std::string(kHeader) + "\x04"
                              "0PID\r\none\r\n",
       {"\x04"
        "0PID",
        "one"}},
      {"only control lines",
       {"--control-lines=drop", "--message-form=body"},
       "\x04"
       "a\n\x04"
       "b",
       {}},
  };
  for (const Case& c : cases) {
    // Set before the readers are made, since they are built from these options.
    Use(c.options);
    TextReader counted = MessageReaderOnBytes(c.message, TestOptions());
    EXPECT_EQ(CountBodyLines(counted, TestOptions()), static_cast<long>(c.lines.size())) << c.name;
    TextReader paged = MessageReaderOnBytes(c.message, TestOptions());
    EXPECT_EQ(ReadBodyLinePage(paged, TestOptions(), 1, 17), c.lines) << c.name;
    if (c.lines.size() < 2) continue;
    TextReader second = MessageReaderOnBytes(c.message, TestOptions());
    EXPECT_EQ(ReadBodyLinePage(second, TestOptions(), 2, 1), std::vector<std::string>{c.lines[1]}) << c.name;
  }
}

TEST_F(BodyLineOptionsTest, TheFileIsOpenedWithTheRunsLineEnds) {
  TempDir temp;
  std::string path = temp.At("MSG");
  // Bare LF ends: read with dos line ends this would be a single line, so a count of 3 shows that
  // the options reached the open.
  WriteFileBytes(path, "one\ntwo\nthree\n");
  Use({"--message-form=body"});
  BodyLineSource source = MessageBodyLines(path, TestOptions());
  EXPECT_EQ(source.lineCount, 3);
  EXPECT_EQ(source.readPage(3, 17), std::vector<std::string>{"three"});
}

}  // namespace
