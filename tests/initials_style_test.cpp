// Initials styles and --check-config through the real binary: a custom
// style with a prefix quotes " JD> text", check mode knows the quote, and
// the sysop's report of CITEMAKR.CFG.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "support/run_program.h"
#include "support/terminal_model.h"

namespace {

constexpr char kConfig[] = "CITEMAKR.CFG";

std::string ExampleConfig() { return ReadFileBytes(TestDataPath("../../examples/CITEMAKR.CFG")); }
std::string ExampleMessage() { return ReadFileBytes(TestDataPath("../../examples/message.txt")); }

TEST(InitialsStyleRunTest, ExampleStyleBQuotesWithInitials) {
  TempDir dir;
  WriteFileBytes(dir.At(kConfig), ExampleConfig());
  WriteFileBytes(dir.At("MSGIN"), ExampleMessage());
  RunResult r = RunIn(dir, {"MSGIN", "MSGOUT"}, "yB");
  ASSERT_EQ(r.exitCode, 0);
  std::string quote = ReadFileBytes(dir.At("MSGOUT"));
  const std::string expected(
      "␃6>>> ␃3From the mail bag:␃0\r\n"
      " JD> Hi all,\r\n"
      "\r\n"
      " JD> I tried the new settings last night and they worked fine. Thanks a\r\n"
      " JD> lot.  See you on Monday.\r\n"
      "\r\n"
      " JD> The ␃1modem ␃0on node two still drops the line when the caller sends a\r\n"
      " JD> long burst of text at 2400 baud, so the sysop will look at it\r\n"
      " JD> this week.\r\n"
      "\r\n"
      " JD> Bye\r\n"
      "␃6<<< ␃3Back to my reply.␃0\r\n"_cp);
  EXPECT_EQ(quote, expected) << cp437::ToUtf8(quote);
  // Untouched, check mode deletes it as any quote.
  RunResult check = RunIn(dir, {"MSGOUT", "/C"});
  EXPECT_EQ(check.exitCode, 0);
  EXPECT_FALSE(PathExists(dir.At("MSGOUT")));
}

TEST(InitialsStyleRunTest, RequotesAndKeepsEveryByte) {
  TempDir dir;
  WriteFileBytes(dir.At(kConfig), "4701\r\nUNDEFINED\r\n\r\n\r\nMail\r\n\r\n\r\nB.prefix=%i>\r\nB.width=20\r\n");
  std::string quoted(2000, 'q');
  WriteFileBytes(dir.At("MSGIN"), "#12 @3\r\ndate\r\n AB> " + quoted +
                                      "\r\n>>>> deep\r\n   \r\nplain words here "
                                      "and more\r\n");
  RunResult r = RunIn(dir, {"MSGIN", "MSGOUT"}, "yb");
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir.At("MSGOUT")),
            "\r\n AB>> " + quoted + "\r\n>>>>> deep\r\n\r\n>plain words here and more\r\n\r\n");
}

// Preview and Select Lines with an initials style: the range is quoted by
// its rules, a line wider than the screen goes on on the next row, and the
// quote after the preview is the one the preview showed.
TEST(InitialsStyleRunTest, PreviewShowsWideLinesWholeAndSelectLinesWorks) {
  TempDir dir;
  WriteFileBytes(dir.At(kConfig), "4701\r\nUNDEFINED\r\n\r\n\r\nMail\r\nHEAD\r\nFOOT\r\nB.prefix=%i> \r\n");
  std::string wide = "> " + std::string(100, 'w') + "END";
  WriteFileBytes(dir.At("MSGIN"), "JOHN DOE\r\ndate\r\nskipped\r\n" + wide + "\r\nlast\r\n");
  RunResult r = RunIn(dir, {"MSGIN", "MSGOUT"},
                      "yS2\r3\rPBk\x1b"
                      "B");
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir.At("MSGOUT")), "HEAD\r\n>" + wide + "\r\nJD> last\r\nFOOT\r\n");
  std::size_t end = r.output.find("End of the preview");
  ASSERT_NE(end, std::string::npos);
  TerminalModel term = RenderTerminal(r.output.substr(0, end));
  EXPECT_EQ(RowText(term, 2).substr(0, 4), "HEAD") << ScreenText(term);
  EXPECT_EQ(RowText(term, 3), ">> " + std::string(77, 'w')) << ScreenText(term);
  EXPECT_EQ(RowText(term, 4).substr(0, 26), std::string(23, 'w') + "END") << ScreenText(term);
  EXPECT_EQ(RowText(term, 5).substr(0, 8), "JD> last") << ScreenText(term);
}

// The options of the host issue apply to an initials style as to any:
// --from gives the initials, --colors writes the prefix's codes and the
// text's in its dialect, and check mode knows the quote as written.
TEST(InitialsStyleRunTest, FromAndColorDialects) {
  TempDir dir;
  WriteFileBytes(dir.At(kConfig),
                 "4701\r\nUNDEFINED\r\n\r\n\r\nMail\r\n\r\n\r\nB.prefix=\x03"
                 "3%i>\x03"
                 "0 \r\n");
  WriteFileBytes(dir.At("MSGIN"),
                 "JOHN DOE\r\ndate\r\nThe \x03"
                 "1modem\x03"
                 "0 works.\r\n");
  RunResult r = RunIn(dir, {"--from=ANNA MARIA LEE", "--colors=pipe", "MSGIN", "MSGOUT"}, "yB");
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir.At("MSGOUT")), "\r\n|05|16AL>|07|16 The |11|16modem |07|16works.\r\n\r\n");
  EXPECT_EQ(RunIn(dir, {"--colors=pipe", "MSGOUT", "/C"}).exitCode, 0);
  EXPECT_FALSE(PathExists(dir.At("MSGOUT")));
}

// --charset=utf-8: the prefix and the text are counted in characters'
// columns, a wide character never crosses the width, ideographs break
// between them, check mode knows the quote, and Preview shows a line wider
// than the screen whole.
TEST(InitialsStyleRunTest, Utf8CountsColumns) {
  TempDir dir;
  WriteFileBytes(dir.At(kConfig),
                 "4701\r\nUNDEFINED\r\n\r\n\r\nPost\r\nHEAD\r\nFOOT\r\nB.prefix= %i» \r\nB.width=26\r\n");
  std::string accents;
  for (int i = 0; i < 40; ++i) accents += "é";
  // Letters beyond ASCII with no place to break between them: one word.
  std::string wide = "> " + std::string(50, 'w') + accents + "END";
  WriteFileBytes(dir.At("MSGIN"), "JÖRG MÜLLER\r\ndate\r\n漢字漢字漢字漢字漢字 word éé\r\n" + wide +
                                      "\r\n漢字漢字漢字漢字漢字漢字漢字漢字\r\n");
  RunResult r = RunIn(dir, {"--charset=utf-8", "MSGIN", "MSGOUT"}, "yB");
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir.At("MSGOUT")), "HEAD\r\n JM» 漢字漢字漢字漢字漢字\r\n JM» word éé\r\n>" + wide +
                                                 "\r\n JM» 漢字漢字漢字漢字漢字\r\n JM» 漢字漢字漢字\r\nFOOT\r\n");
  EXPECT_EQ(RunIn(dir, {"MSGOUT", "/C"}).exitCode, 0);
  EXPECT_FALSE(PathExists(dir.At("MSGOUT")));
  RunResult preview = RunIn(dir, {"--charset=utf-8", "--screen-charset=utf-8", "MSGIN", "MSGOUT"}, "yPB");
  EXPECT_NE(preview.output.find(">> " + std::string(50, 'w') + accents.substr(0, 2 * 27)), std::string::npos);
  // 80 columns: the prefix, 50 letters and 27 accented ones; the rest on
  // the next row.
  std::size_t rest = preview.output.find(accents.substr(0, 2 * 13) + "END");
  ASSERT_NE(rest, std::string::npos);
  std::size_t row6 = preview.output.rfind("\x1b[6;1H", rest);
  ASSERT_NE(row6, std::string::npos);
  EXPECT_LT(rest - row6, 40u) << preview.output.substr(row6, 120);
}

std::string CheckConfigOutput(const std::string& config, int& exitCode) {
  TempDir dir;
  if (!config.empty()) WriteFileBytes(dir.At(kConfig), config);
  RunResult r = RunIn(dir, {"--check-config"});
  exitCode = r.exitCode;
  return r.output;
}

TEST(CheckConfigRunTest, ReportsTheExampleAndDrawsNoScreen) {
  int exitCode = -1;
  std::string report = CheckConfigOutput(ExampleConfig(), exitCode);
  EXPECT_EQ(exitCode, 0) << report;
  EXPECT_NE(report.find("line 8: style B prefix \" %i> \"\n"), std::string::npos) << report;
  EXPECT_NE(report.find("line 9: style B width 72\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("\r"), std::string::npos);
  EXPECT_EQ(report.find("\x1b"), std::string::npos);  // no screen, no color
}

TEST(CheckConfigRunTest, IgnoredLineOrNoFile) {
  int exitCode = -1;
  std::string report = CheckConfigOutput(ExampleConfig() + "B.width=wide\r\n", exitCode);
  EXPECT_EQ(exitCode, 3) << report;
  EXPECT_NE(report.find("line 10: ignored: bad value \"wide\" for B.width"), std::string::npos) << report;
  report = CheckConfigOutput("", exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_NE(report.find("the defaults are used"), std::string::npos) << report;
}

// The room is the quote engine's own: the prefix's columns with the
// widest initials, in the run's charset, against the width that counts.
TEST(CheckConfigRunTest, APrefixThatLeavesTooLittleRoomIsAProblem) {
  struct Case {
    const char* label;
    std::string settings;
    std::vector<std::string> options;
    int exitCode;
    const char* said;  // "" when nothing is said
  };
  const std::string wide = "\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2";  // 10 columns, 15 bytes
  const Case cases[] = {
      {"250 columns in width 20",
       "B.prefix=" + std::string(250, '>') + "\r\nB.width=20\r\n",
       {},
       3,
       "(leaves no column of text in width 20: at least 20 are needed)"},
      {"initials counted at their widest",
       "B.prefix= %i> \r\nB.width=24\r\n",
       {},
       3,
       "(leaves only 19 columns of text in width 24: at least 20 are needed)"},
      {"just room enough", "B.prefix= %i> \r\nB.width=25\r\n", {}, 0, ""},
      {"a width given before the prefix",
       "B.width=30\r\nB.prefix=" + std::string(11, '>') + "\r\n",
       {},
       3,
       "(leaves only 19 columns of text in width 30"},
      {"colour codes take no column",
       "B.prefix=\x03"
       "1\x03"
       "2>\r\nB.width=21\r\n",
       {},
       0,
       ""},
      {"UTF-8 columns",
       "B.prefix=" + wide + "\r\nB.width=29\r\n",
       {"--charset=utf-8"},
       3,
       "(leaves only 19 columns of text in width 29"},
      {"UTF-8 initials of wide letters",
       "B.prefix= %i> \r\nB.width=26\r\n",
       {"--charset=utf-8"},
       3,
       "(leaves only 19 columns of text in width 26"},
      {"code page 437 bytes", "B.prefix=" + wide + "\r\nB.width=35\r\n", {}, 0, ""},
      {"the default width",
       "A.prefix=" + std::string(60, '>') + "\r\n",
       {},
       3,
       "(leaves only 19 columns of text in width 79"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    WriteFileBytes(dir.At(kConfig), "3602\r\nSig\r\nH\r\nF\r\nBag\r\nH2\r\nF2\r\n" + c.settings);
    std::vector<std::string> args = c.options;
    args.push_back("--check-config");
    RunResult r = RunIn(dir, args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    if (*c.said != 0) {
      EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    } else {
      EXPECT_EQ(r.output.find("leaves"), std::string::npos) << r.output;
    }
  }
}

TEST(CheckConfigRunTest, UnreadableFileEndsWithItsRuntimeError) {
  TempDir dir;
  ASSERT_EQ(::symlink("/proc/self/mem", dir.At(kConfig).c_str()), 0);
  RunResult r = RunIn(dir, {"--check-config"});
  EXPECT_EQ(r.exitCode, 100);
  EXPECT_EQ(r.output.rfind("Runtime error 100 at ", 0), 0u) << r.output;
}

}  // namespace
