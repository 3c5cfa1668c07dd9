// The quote file the binary writes, compared byte for byte with the
// reference quotes: the message as MSG, keys "y" and the style key on a pipe.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/golden_list.h"
#include "support/run_program.h"

namespace {

// Breaks the bytes at CR LF pairs and puts each line in brackets, so blanks at a line's end show
// in a failure message. A lone CR or LF stays inside the brackets. "ab\r\ncd" gives [ab], then
// [cd] marked as having no line end.
std::string Readable(const std::string& bytes) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", from)) {
    out += "  [" + cp437::ToUtf8(bytes.substr(from, at - from)) + "]\n";
    from = at + 2;
  }
  // After the loop from is just past the last CR LF. It equals the size when the text ends with
  // one or is empty, and then nothing is added.
  if (from < bytes.size()) out += "  [" + cp437::ToUtf8(bytes.substr(from)) + "] (no line end)\n";
  return out;
}

// MSG must be in dir before the call: the run gets dir as its working folder, and both names are
// relative to it.
RunResult QuoteInDir(const std::string& dir, const std::string& keys, const std::string& quoteName = "QUOTE") {
  RunOptions options;
  options.args = {"MSG", quoteName};
  options.keys = keys;
  options.workDir = dir;
  return RunCiteMaker(options);
}

TEST(QuoteEndToEnd, EveryReferenceQuoteIsWrittenByteForByte) {
  std::vector<GoldenCase> cases = ReadGoldenList();
  // An empty list would pass the loop below without comparing anything.
  ASSERT_FALSE(cases.empty());
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.message + " style " + c.style + " -> " + c.expected);
    TempDir temp;
    const std::string& dir = temp.path;
    WriteFileBytes(dir + "/MSG", ReadFileBytes(TestDataPath("quote/" + c.message)));
    if (!c.configuration.empty()) {
      WriteFileBytes(dir + "/CITEMAKR.CFG", ReadFileBytes(TestDataPath("quote/" + c.configuration)));
    }
    RunResult result = QuoteInDir(dir, "y" + c.style);
    EXPECT_EQ(result.exitCode, 0);
    std::string expected = ReadFileBytes(TestDataPath("quote/" + c.expected));
    std::string actual = ReadFileBytes(dir + "/QUOTE");
    EXPECT_EQ(actual, expected) << "expected:\n" << Readable(expected) << "actual:\n" << Readable(actual);
    EXPECT_EQ(ReadFileBytes(dir + "/QUOTES.CRC").size(), 8u);
  }
}

TEST(QuoteEndToEnd, AnExistingQuoteFileIsReplaced) {
  TempDir temp;
  const std::string& dir = temp.path;
  WriteFileBytes(dir + "/MSG", ReadFileBytes(TestDataPath("quote/john.msg")));
  // A quote written over these 10000 bytes without cutting the file would keep a tail of o's and
  // differ from the reference.
  WriteFileBytes(dir + "/QUOTE", std::string(10000, 'o'));
  RunResult result = QuoteInDir(dir, "y4");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir + "/QUOTE"), ReadFileBytes(TestDataPath("quote/john_4.bin")));
}

TEST(QuoteEndToEnd, AQuotePathInAMissingDirectoryEndsWithCode2) {
  TempDir temp;
  const std::string& dir = temp.path;
  WriteFileBytes(dir + "/MSG", ReadFileBytes(TestDataPath("quote/john.msg")));
  RunResult result = QuoteInDir(dir, "y1", "missing/QUOTE");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.output.find("Runtime error"), std::string::npos);
  EXPECT_FALSE(PathExists(dir + "/QUOTES.CRC"));
}

TEST(QuoteEndToEnd, AnUndefinedCustomStyleKeyIsNotTaken) {
  TempDir temp;
  const std::string& dir = temp.path;
  WriteFileBytes(dir + "/MSG", ReadFileBytes(TestDataPath("quote/john.msg")));
  // The folder has no CITEMAKR.CFG, so A names no style here; the key is passed over and the 2
  // after it makes the quote.
  RunResult result = QuoteInDir(dir, "yA2");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir + "/QUOTE"), ReadFileBytes(TestDataPath("quote/john_2.bin")));
}

// A 10 MB line and a 50 MB message through the real file layer.
TEST(QuoteEndToEnd, LargeMessagesQuoteQuickly) {
  std::string header = "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\n";
  std::string oneLine = header;
  for (int i = 0; oneLine.size() < (10u << 20); ++i) oneLine += "word" + std::to_string(i % 1000) + " ";
  std::string ordinary = header;
  const std::string line = "An ordinary line of a message, the way an editor wraps it, 79 bytes long ....\r\n";
  while (ordinary.size() < (50u << 20)) ordinary += line;
  for (const std::string* message : {&oneLine, &ordinary}) {
    TempDir temp;
    const std::string& dir = temp.path;
    WriteFileBytes(dir + "/MSG", *message);
    RunOptions options;
    options.args = {"MSG", "QUOTE"};
    options.keys = "y6";
    options.workDir = dir;
    // Twice the bound checked below, so a run of 12 seconds still ends by itself and fails on its
    // measured time.
    options.timeoutMs = 20000;
    RunResult result = RunCiteMaker(options);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(result.timedOut);
    EXPECT_LT(result.elapsedMs, 10000);
    std::string quote = ReadFileBytes(dir + "/QUOTE");
    EXPECT_GT(quote.size(), message->size());
    // Every word reaches the quote: the blanks aside, nothing is lost.
    auto nonBlank = [](const std::string& text, std::size_t from, std::size_t to) {
      std::size_t count = 0;
      for (std::size_t i = from; i < to; ++i) count += text[i] != ' ' && text[i] != '\r' && text[i] != '\n';
      return count;
    };
    std::size_t firstBody = quote.find("\r\n") + 2;
    // Starting the search at size - 3 passes over the CR LF that ends the file, at size - 2, and
    // finds the one before the last line. In "ab\r\ncd\r\n" (8 bytes) the search from 5 finds 2,
    // and 2 + 2 is where "cd" starts.
    std::size_t footer = quote.rfind("\r\n", quote.size() - 3) + 2;
    // The counts can agree only if style 6 adds nothing but blanks to the body lines; initials or
    // colour codes there would be counted too.
    EXPECT_EQ(nonBlank(quote, firstBody, footer), nonBlank(*message, header.size(), message->size()));
  }
}

}  // namespace
