// A reply on WWIV 5, played as the host plays it: the message as stored in
// quotes.txt in the node's temp directory (sender and date lines, heart
// codes, a ^D control line, a soft-wrap mark, CR LF), the editor command
// run by "/bin/bash -c" with %1 = input.msg, an 80x25 cooked terminal whose
// intr key is ^D. WWIV posts input.msg when it is there after the editor
// and abandons the reply when it is missing; the exit status is ignored,
// but the wrapper's must still say which it was.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hosts_checks.h"

namespace {

using hosts::Caller;

// The editor command as the guide gives it, with %1 filled in.
std::string EditorCommand(const std::string& editorMode, const std::string& wrapper = CiteMakerReplyScript()) {
  return wrapper + " --host=wwiv5 quotes.txt input.msg " + hosts::StandInEditor() + " " + editorMode;
}

struct ReplyRun {
  HostSessionResult session;
  std::string reply;
  bool replyThere = false;
};

ReplyRun PlayReply(const TempDir& temp, std::vector<CallerStep> steps, const std::string& editorMode,
                   const std::string& wrapper = CiteMakerReplyScript()) {
  HostSession session;
  session.argv = {"/bin/bash", "-c", EditorCommand(editorMode, wrapper)};
  session.workDir = temp.path;
  session.env = {hosts::InstalledPath(), "BBS=WWIV", "WWIV_INSTANCE=1"};
  session.interruptKey = 4;
  session.steps = std::move(steps);
  ReplyRun run;
  run.session = RunHostSession(session);
  run.replyThere = PathExists(temp.At("input.msg"));
  run.reply = ReadFileBytes(temp.At("input.msg"));
  return run;
}

struct WwivCase {
  const char* name;
  Caller caller;
  const char* editorMode;
  bool hostQuotedFirst;  // the caller's own auto-quote left input.msg behind
  int exitStatus;
  bool posted;
  bool quoted;  // the reply holds CiteMaker's quote
};

void PrintTo(const WwivCase& c, std::ostream* os) { *os << c.name; }

class Wwiv5ReplyTest : public testing::TestWithParam<WwivCase> {};

TEST_P(Wwiv5ReplyTest, LeavesInputMsgAsWwivMustFindIt) {
  const WwivCase& c = GetParam();
  TempDir temp;
  WriteFileBytes(temp.At("quotes.txt"), ReadFileBytes(TestDataPath("hosts/wwiv5/quotes.txt")));
  if (c.hostQuotedFirst) WriteFileBytes(temp.At("input.msg"), "> Bossman wrote: Hi all,\r\n");

  ReplyRun run = PlayReply(temp, hosts::StepsOf(c.caller), c.editorMode);

  ASSERT_EQ(run.session.stuckAt, "") << run.session.output;
  ASSERT_FALSE(run.session.timedOut);
  EXPECT_EQ(run.session.exitCode, c.exitStatus);
  EXPECT_EQ(run.replyThere, c.posted);
  EXPECT_EQ(run.reply.find("Bossman wrote"), std::string::npos) << "the host's own quote stayed";
  if (c.posted) {
    EXPECT_NE(run.reply.find(hosts::kTypedLine), std::string::npos);
  }
  if (c.quoted) {
    EXPECT_TRUE(hosts::AllLinesEndCrLf(run.reply.substr(0, run.reply.find(hosts::kTypedLine)))) << "the quote's lines";
    EXPECT_NE(run.reply.find("Bossman #1 @0"), std::string::npos);
    EXPECT_TRUE(hosts::HasHeartCodes(run.reply));
    EXPECT_NE(run.reply.find("new file area"), std::string::npos);
    EXPECT_TRUE(hosts::HasByte(run.reply, 0xB3)) << "the frame in code page 437";
    EXPECT_EQ(run.reply.find("PID:"), std::string::npos) << "WWIV never quotes its control lines";
    EXPECT_FALSE(hosts::HasByte(run.reply, 0x04));
    EXPECT_FALSE(hosts::HasByte(run.reply, 0x01)) << "the soft-wrap mark stays out";
  } else if (c.posted) {
    EXPECT_EQ(run.reply, std::string(hosts::kTypedLine) + "\n");
  }
  EXPECT_FALSE(PathExists(temp.At("QUOTES.CRC")));
  EXPECT_TRUE(hosts::LeftoverWorkDirs(temp.path).empty());
  EXPECT_EQ(ReadFileBytes(temp.At("quotes.txt")), ReadFileBytes(TestDataPath("hosts/wwiv5/quotes.txt")));
}

const WwivCase kWwivCases[] = {
    {"QuoteAndWrite", Caller::kQuotesAndWrites, "type", false, 0, true, true},
    {"QuoteOverTheHostsAutoQuote", Caller::kQuotesAndWrites, "type", true, 0, true, true},
    {"QuoteLeftUntouchedIsAbandoned", Caller::kQuotesAndLeaves, "leave", false, 1, false, false},
    {"EditorDeletesTheQuote", Caller::kQuotesAndWrites, "delete", false, 1, false, false},
    {"NStartsAnEmptyReply", Caller::kAnswersN, "type", false, 0, true, false},
    {"NRemovesTheHostsAutoQuote", Caller::kAnswersN, "type", true, 0, true, false},
    {"EscStartsAnEmptyReply", Caller::kEscapes, "type", false, 0, true, false},
    {"NothingWrittenIsAbandoned", Caller::kAnswersNAndLeaves, "leave", false, 1, false, false},
    {"HangUpAtTheMenuAbandons", Caller::kHangsUpAtMenu, "type", true, 255, false, false},
    {"HangUpInTheEditorAbandons", Caller::kHangsUpInEditor, "type", false, 255, false, false},
    // WWIV ignores the editor's exit status: the reply the caller wrote is kept.
    {"FailingEditorStillPosts", Caller::kQuotesAndWrites, "fail", false, 0, true, true},
};

INSTANTIATE_TEST_SUITE_P(Callers, Wwiv5ReplyTest, testing::ValuesIn(kWwivCases),
                         [](const testing::TestParamInfo<WwivCase>& param) { return std::string(param.param.name); });

TEST(Wwiv5Reply, EditorSeesTheQuoteFirstAndNothingAfterN) {
  TempDir quoted;
  WriteFileBytes(quoted.At("quotes.txt"), ReadFileBytes(TestDataPath("hosts/wwiv5/quotes.txt")));
  PlayReply(quoted, hosts::StepsOf(Caller::kQuotesAndWrites), "type");
  std::string saw = ReadFileBytes(quoted.At("editor-saw"));
  EXPECT_TRUE(hosts::AllLinesEndCrLf(saw));
  EXPECT_NE(saw.find("Bossman #1 @0"), std::string::npos);

  TempDir declined;
  WriteFileBytes(declined.At("quotes.txt"), ReadFileBytes(TestDataPath("hosts/wwiv5/quotes.txt")));
  WriteFileBytes(declined.At("input.msg"), "> Bossman wrote: Hi all,\r\n");
  PlayReply(declined, hosts::StepsOf(Caller::kAnswersN), "type");
  EXPECT_TRUE(PathExists(declined.At("editor-saw-nothing")));
}

// WWIV empties the temp folder before every run, so the configuration is
// the install's shared one: the example's initials style B is there.
TEST(Wwiv5Reply, EmptiedTempFolderGetsTheSharedConfiguration) {
  TempDir install, temp;
  std::string wrapper = hosts::InstallWrapper(install, ExampleConfig());
  ASSERT_FALSE(wrapper.empty());
  WriteFileBytes(temp.At("quotes.txt"), ReadFileBytes(TestDataPath("hosts/wwiv5/quotes.txt")));
  ReplyRun run =
      PlayReply(temp, {{hosts::kQuestion, "y"}, {hosts::kMenu, "b"}, {hosts::kEditorReady, "\r"}}, "type", wrapper);
  ASSERT_EQ(run.session.stuckAt, "") << run.session.output;
  EXPECT_EQ(run.session.exitCode, 0);
  EXPECT_EQ(run.reply.rfind("\x03"
                            "6>>> \x03"
                            "3From the mail bag:",
                            0),
            0u)
      << run.reply.substr(0, 80);
  EXPECT_NE(run.reply.find(" B> "), std::string::npos);
  EXPECT_FALSE(PathExists(temp.At("CITEMAKR.CFG")));
}

}  // namespace
