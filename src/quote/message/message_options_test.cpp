// The message reader under the run's options: the body form, line ends,
// dropped control lines, --from and --date, all through the quote job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/command_line.h"
#include "quote/message/message_reader.h"
#include "quote/output/quote_testing.h"
#include "quote/output/test_run.h"

namespace {

using namespace quote_testing;

class MessageOptionsTest : public testing::Test {
 protected:
  void SetUp() override { ResetTestConfiguration(); }
  void TearDown() override { TestOptions() = ProgramOptions{}; }

  // Options as the command line would give them.
  static void Use(const std::vector<std::string>& words) {
    TestOptions() = ProgramOptions{};
    ASSERT_EQ(ParseCommandLine(words, TestOptions()).error, "");
  }

  static std::string QuoteWithOptions(std::string_view message, char style, LineRange range = {}) {
    TextReader reader = MessageReaderOnBytes(message, TestOptions());
    return QuoteMessageToString(TestRun(), reader, style, range);
  }

  // The quote without any option, whatever the test has set.
  static std::string Classic(std::string_view message, char style, LineRange range = {}) {
    ProgramOptions saved = TestOptions();
    TestOptions() = ProgramOptions{};
    std::string quote = quote_testing::Quote(message, style, range);
    TestOptions() = saved;
    return quote;
  }
};

constexpr char kStyles[] = "12345678AB";

// Bodies that show the rules at work: long lines that re-flow, colour
// codes, a continuation mark, blank lines and one without a line end.
const std::vector<std::string> kBodies = {
    "",
    "Thanks for the tip.\r\n",
    "A line that is long enough to be broken by the re-flow into two lines of text, "
    "and carried.\r\n\r\nNext \x03"
    "3paragraph\x01\r\nends here",
    "\r\n\r\n\x03"
    "1x\r\n",
};

TEST_F(MessageOptionsTest, BodyFormQuotesAsTheHeaderFormWithEmptyHeaderLines) {
  for (const std::string& body : kBodies) {
    for (char style : kStyles) {
      if (style == '\0') continue;
      TestOptions() = ProgramOptions{};
      std::string header = QuoteWithOptions("\r\n\r\n" + body, style);
      Use({"--message-form=body", "--line-ends=dos"});
      EXPECT_EQ(QuoteWithOptions(body, style), header) << "style " << style << " body " << Readable(body);
      // The body form's own default, LF line ends, is the same on CR LF text.
      Use({"--message-form=body"});
      EXPECT_EQ(QuoteWithOptions(body, style), header) << "style " << style << " body " << Readable(body);
    }
  }
}

TEST_F(MessageOptionsTest, FromAndDateReplaceTheHeaderLinesInEitherForm) {
  std::string body = "Thanks for the tip.\r\n";
  std::string expected = Classic(Message({"Thanks for the tip."}), '3');  // JOHN DOE #5, 06-14-93
  Use({"--from=JOHN DOE #5", "--date=1993-06-14"});
  EXPECT_EQ(QuoteWithOptions(Crlf({"SOMEONE ELSE", "Sat Oct 30 08:00:00 1999"}) + body, '3'), expected);
  // Synchronet's WWIV-type file: "#" and an empty line before the body.
  EXPECT_EQ(QuoteWithOptions(Crlf({"#", ""}) + body, '3'), expected);
  Use({"--from=JOHN DOE #5", "--date=1993-06-14", "--message-form=body"});
  EXPECT_EQ(QuoteWithOptions(body, '3'), expected);
}

TEST_F(MessageOptionsTest, FromIsTakenAsTheSenderLineWouldBe) {
  // Cut to 40 bytes, then trailing blanks trimmed; leading ones stay.
  std::string name = "  " + std::string(36, 'N') + "   TAIL";
  std::string viaLine = Classic(Crlf({name, "Mon Jun 14 21:35:08 1993", "x"}), '2');
  Use({"--from=" + name});
  EXPECT_EQ(QuoteWithOptions(Crlf({"OTHER", "Mon Jun 14 21:35:08 1993", "x"}), '2'), viaLine);
  // An empty --from gives an empty sender, as an empty line 1 does.
  std::string emptyLine = Classic(Crlf({"", "Mon Jun 14 21:35:08 1993", "x"}), '2');
  Use({"--from="});
  EXPECT_EQ(QuoteWithOptions(Crlf({"OTHER", "Mon Jun 14 21:35:08 1993", "x"}), '2'), emptyLine);
}

TEST_F(MessageOptionsTest, DateOnlyLeavesTheSenderLine) {
  std::string expected = Classic(Crlf({"ADA", "Sat Oct 30 08:00:00 1993", "x"}), '1');
  Use({"--date=1993-10-30"});
  EXPECT_EQ(QuoteWithOptions(Crlf({"ADA", "", "x"}), '1'), expected);
}

TEST_F(MessageOptionsTest, LineEnds) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string message;
    std::vector<std::string> bodyLines;  // before padding
  } cases[] = {
      {"header form keeps a lone LF in the line", {}, "S\r\nD\r\none\ntwo\r\n", {"one\ntwo"}},
      {"any in the header form", {"--line-ends=any"}, "S\nD\none\ntwo\r\nthree\rfour", {"one", "two", "three", "four"}},
      {"body form ends lines at LF", {"--message-form=body"}, "one\ntwo\n\nfour\n", {"one", "two", "", "four"}},
      {"body form with dos", {"--message-form=body", "--line-ends=dos"}, "one\ntwo\r\n", {"one\ntwo"}},
      {"byte 26 ends the body", {"--message-form=body"}, "one\n\x1atwo\n", {"one"}},
      {"continuation marks go", {"--message-form=body"}, "one\x01\ntwo\x01\x01\n", {"one", "two\x01"}},
  };
  for (const Case& c : cases) {
    Use(c.options);
    ResetTestConfiguration();
    std::vector<std::string> lines = SplitCrlf(QuoteWithOptions(c.message, 'A'));
    std::vector<std::string> body(lines.begin() + 1, lines.end() - 1);
    std::vector<std::string> expected;
    for (const std::string& line : c.bodyLines) expected.push_back(Padded(line));
    EXPECT_EQ(body, expected) << c.name << "\n" << ReadableLines(body);
  }
}

TEST_F(MessageOptionsTest, DroppedControlLinesAreNotQuotedNorCounted) {
  // WWIV 5's message as stored: a PID control line first.
  std::string message = Crlf({"Bossman #1 @0", "Tue Dec 22 19:32:45 2026",
                              "\x04"
                              "0PID: WWIV 5.9.0",
                              "one",
                              "\x04"
                              "0MSGID: 1",
                              "two", "three",
                              "\x04"
                              "0END"});
  std::string without = Crlf({"Bossman #1 @0", "Tue Dec 22 19:32:45 2026", "one", "two", "three"});
  Use({"--control-lines=drop"});
  for (char style : std::string("1357A")) {
    EXPECT_EQ(QuoteWithOptions(message, style), Classic(without, style)) << style;
  }
  // Ranges count the lines that are left: 2 to 3 is "two" and "three".
  EXPECT_EQ(QuoteWithOptions(message, '2', {2, 3}), Classic(without, '2', {2, 3}));
  EXPECT_EQ(QuoteWithOptions(message, '2', {3, 0}), Classic(without, '2', {3, 0}));
  // Only a line that begins with byte 4 goes; the header lines never do.
  std::string kept =
      Crlf({"\x04"
            "SENDER",
            "Tue Dec 22 19:32:45 2026",
            "a \x04"
            "0 b"});
  EXPECT_EQ(QuoteWithOptions(kept, '2'), Classic(kept, '2'));
  // keep, the default, quotes them as ever.
  Use({"--control-lines=keep"});
  EXPECT_EQ(QuoteWithOptions(message, '2'), Classic(message, '2'));
}

TEST_F(MessageOptionsTest, AMessageOfControlLinesOnlyHasNoBody) {
  Use({"--control-lines=drop"});
  EXPECT_EQ(QuoteWithOptions(Crlf({"S", "D",
                                   "\x04"
                                   "0A",
                                   "\x04"
                                   "0B"}),
                             '1'),
            Classic(Crlf({"S", "D"}), '1'));
  Use({"--control-lines=drop", "--message-form=body"});
  EXPECT_EQ(QuoteWithOptions("\x04"
                             "0A\n\x04",
                             '1'),
            Classic(Crlf({"", ""}), '1'));
}

}  // namespace
