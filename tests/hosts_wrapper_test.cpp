// citemakr-reply on its own: its command line, and the outcomes no host
// fixture brings about (a run-time error, a long reply path, Ctrl-C).
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hosts_checks.h"

namespace {

using hosts::Caller;
using hosts::RunWrapper;

struct UsageCase {
  const char* name;
  std::vector<std::string> words;
  const char* says;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class WrapperUsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(WrapperUsageTest, RefusesWithoutTouchingTheReply) {
  const UsageCase& c = GetParam();
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), "the original\r\n");
  HostSessionResult run = RunWrapper(dir, c.words);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find(hosts::kQuestion), std::string::npos);
  EXPECT_EQ(ReadFileBytes(dir.At("MSGTMP")), "the original\r\n");
  EXPECT_TRUE(hosts::LeftoverWorkDirs(dir.path).empty());
}

const UsageCase kUsageCases[] = {
    {"NoWords", {}, "MESSAGE, REPLY and EDITOR are needed"},
    {"NoEditor", {"MSGTMP", "MSGTMP"}, "MESSAGE, REPLY and EDITOR are needed"},
    {"NoEditorAfterDashes", {"MSGTMP", "MSGTMP", "--"}, "EDITOR is needed"},
    {"UnknownHost", {"--host=mystic", "MSGTMP", "MSGTMP", "true"}, "unknown host mystic"},
    {"OptionWithoutValue", {"--quiet", "MSGTMP", "MSGTMP", "true"}, "unknown option --quiet"},
};

INSTANTIATE_TEST_SUITE_P(Words, WrapperUsageTest, testing::ValuesIn(kUsageCases),
                         [](const testing::TestParamInfo<UsageCase>& param) { return std::string(param.param.name); });

TEST(Wrapper, HelpAndVersion) {
  TempDir dir;
  HostSessionResult help = RunWrapper(dir, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("usage: citemakr-reply"), std::string::npos);
  HostSessionResult version = RunWrapper(dir, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "citemakr-reply 2.3\r\n");
}

// A run-time error (here QUOTES.CRC cannot be created, after the quote was
// written): the quote is not trusted, the caller still gets the editor,
// without the original text, and the sysop gets a note.
TEST(Wrapper, RunTimeErrorIsNotedAndTheCallerStillReplies) {
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nthe original\r\n");
  mkdir(dir.At("QUOTES.CRC").c_str(), 0755);
  HostSessionResult run = RunWrapper(
      dir, {"--wrapper-log=notes.log", "MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
      hosts::StepsOf(Caller::kQuotesAndWrites));
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir.At("editor-saw")), "\r\n");
  EXPECT_EQ(ReadFileBytes(dir.At("MSGTMP")), "\r\n" + std::string(hosts::kTypedLine) + "\n");
  EXPECT_NE(ReadFileBytes(dir.At("notes.log")).find("citemakr ended with exit status 5"), std::string::npos);
  EXPECT_TRUE(hosts::LeftoverWorkDirs(dir.path).empty());
}

// A reply deep in a directory tree is checked where it is, under its whole
// name.
TEST(Wrapper, UntouchedQuoteUnderALongPathIsDeleted) {
  TempDir dir;
  std::string deep = dir.path;
  while (deep.size() < 340) {
    deep += "/a-rather-long-directory-name-of-a-node";
    mkdir(deep.c_str(), 0755);
  }
  std::string reply = deep + "/INPUT.MSG";
  ASSERT_GE(reply.size(), 356u);
  WriteFileBytes(dir.At("message.txt"), "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nHello.\r\n");
  HostSessionResult run = RunWrapper(dir, {"message.txt", reply, hosts::StandInEditor(), "leave"},
                                     hosts::StepsOf(Caller::kQuotesAndLeaves));
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(PathExists(dir.At("editor-saw")));
  EXPECT_FALSE(PathExists(reply));
  EXPECT_FALSE(PathExists(dir.At("QUOTES.CRC")));
}

// Ctrl-C at the menu: the caller wants out, the editor is not run.
TEST(Wrapper, CtrlCAtTheMenuAbandonsWithoutTheEditor) {
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), "the original\r\n");
  HostSessionResult run = RunWrapper(dir, {"MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
                                     {{hosts::kQuestion, "y"}, {hosts::kMenu, "\x03"}});
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_FALSE(PathExists(dir.At("MSGTMP")));
  EXPECT_FALSE(PathExists(dir.At("editor-saw")));
  EXPECT_FALSE(PathExists(dir.At("editor-saw-nothing")));
}

// An editor that cannot be run: noted, and nothing is posted, least of all
// the original text.
TEST(Wrapper, EditorThatCannotRunIsNotedAndNothingIsPosted) {
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), "the original\r\n");
  HostSessionResult run = RunWrapper(dir, {"--wrapper-log=notes.log", "MSGTMP", "MSGTMP", dir.At("no-such-editor")},
                                     {{hosts::kQuestion, "n"}});
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_FALSE(PathExists(dir.At("MSGTMP")));
  EXPECT_NE(ReadFileBytes(dir.At("notes.log")).find("cannot run the editor"), std::string::npos);
}

}  // namespace
