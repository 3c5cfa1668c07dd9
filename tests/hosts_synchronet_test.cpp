// A reply on Synchronet, played as the host plays it: the node directory
// holds QUOTES.TXT (the body alone, CR LF; "#" and an empty line first for
// an editor with a WWIV-type drop file) and EDITOR.INF, or for a
// QuickBBS-type editor the 8-line MSGINF, with MSGTMP already deleted (the
// host's own quoting is off). The command "QUOTES.TXT %f" runs on a cooked
// 80x24 terminal with TERM=pc3, its standard error a pipe that the host
// copies onto the caller's screen. Synchronet abandons the reply when the
// editor's exit status is not 0 or the file is missing.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hosts_checks.h"

namespace {

using hosts::Caller;

enum class Editor { kWwivType, kWwivDropFile, kQuickBbs };

struct Node {
  TempDir dir;
  std::string replyPath;  // what %f names
};

void SetUpNode(Node& node, Editor editor) {
  auto fixture = [](const char* name) { return ReadFileBytes(TestDataPath(std::string("hosts/synchronet/") + name)); };
  mkdir(node.dir.At("temp").c_str(), 0755);
  WriteFileBytes(node.dir.At("QUOTES.TXT"),
                 fixture(editor == Editor::kWwivDropFile ? "QUOTES-WWIV.TXT" : "QUOTES.TXT"));
  if (editor == Editor::kQuickBbs) {
    WriteFileBytes(node.dir.At("MSGINF"), fixture("MSGINF"));
    node.replyPath = node.dir.At("MSGTMP");
  } else {
    WriteFileBytes(node.dir.At("EDITOR.INF"), fixture("EDITOR.INF"));
    node.replyPath = node.dir.At("temp/INPUT.MSG");
  }
}

// The command's words with %f filled in, run without a shell between, but
// for the pipe that stands for the host's copy of standard error
// (./stderr-copy): what reaches it reaches the caller.
HostSessionResult PlayReply(const Node& node, Caller caller, const std::string& editorMode,
                            const std::string& options = "", const std::string& message = "QUOTES.TXT") {
  HostSession session;
  session.argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>>stderr-copy", CiteMakerReplyScript(), "--host=synchronet"};
  if (!options.empty()) session.argv.push_back(options);
  for (const std::string& word : {message, node.replyPath, std::string("--"), hosts::StandInEditor(), editorMode})
    session.argv.push_back(word);
  session.workDir = node.dir.path;
  session.env = {hosts::InstalledPath(), "TERM=pc3"};
  session.rows = 24;
  session.steps = hosts::StepsOf(caller);
  HostSessionResult run = RunHostSession(session);
  run.output += ReadFileBytes(node.dir.At("stderr-copy"));
  return run;
}

struct SynchronetCase {
  const char* name;
  Editor editor;
  Caller caller;
  const char* editorMode;
  bool posted;  // exit status 0 and the file there
  bool quoted;
};

void PrintTo(const SynchronetCase& c, std::ostream* os) { *os << c.name; }

class SynchronetReplyTest : public testing::TestWithParam<SynchronetCase> {};

TEST_P(SynchronetReplyTest, GivesSynchronetWhatItJudgesBy) {
  const SynchronetCase& c = GetParam();
  Node node;
  SetUpNode(node, c.editor);

  HostSessionResult run = PlayReply(node, c.caller, c.editorMode);

  ASSERT_EQ(run.stuckAt, "") << run.output;
  ASSERT_FALSE(run.timedOut);
  std::string reply = ReadFileBytes(node.replyPath);
  EXPECT_EQ(run.exitCode == 0, c.posted) << "exit status " << run.exitCode;
  EXPECT_EQ(PathExists(node.replyPath), c.posted);
  if (c.posted) {
    EXPECT_NE(reply.find(hosts::kTypedLine), std::string::npos);
  }
  if (c.quoted) {
    EXPECT_TRUE(hosts::AllLinesEndCrLf(reply.substr(0, reply.find(hosts::kTypedLine)))) << "the quote's lines";
    EXPECT_NE(reply.find("Maria Lopez"), std::string::npos) << "the author, from the drop file";
    EXPECT_NE(reply.find("echo feed stopped"), std::string::npos);
    EXPECT_TRUE(hosts::HasCtrlACodes(reply));
    EXPECT_FALSE(hosts::HasHeartCodes(reply)) << "the shipped set-up shows them raw";
    EXPECT_EQ(reply.find("#"), std::string::npos) << "the WWIV-type first line is no sender";
    EXPECT_TRUE(hosts::HasByte(reply, 0xB3)) << "the frame in code page 437";
  } else if (c.posted) {
    EXPECT_EQ(reply.find("echo feed stopped"), std::string::npos) << "the original stayed in the reply";
  }
  EXPECT_FALSE(PathExists(node.dir.At("QUOTES.CRC")));
  EXPECT_TRUE(hosts::LeftoverWorkDirs(node.dir.path).empty());
}

const SynchronetCase kSynchronetCases[] = {
    {"QuoteAndWrite", Editor::kWwivType, Caller::kQuotesAndWrites, "type", true, true},
    {"WwivDropFileQuote", Editor::kWwivDropFile, Caller::kQuotesAndWrites, "type", true, true},
    {"QuoteLeftUntouchedIsAbandoned", Editor::kWwivType, Caller::kQuotesAndLeaves, "leave", false, false},
    {"EditorAbortIsAbandoned", Editor::kWwivType, Caller::kQuotesAndWrites, "fail", false, false},
    {"NStartsAnEmptyReply", Editor::kWwivType, Caller::kAnswersN, "type", true, false},
    {"HangUpAtTheMenuAbandons", Editor::kWwivType, Caller::kHangsUpAtMenu, "type", false, false},
    {"QuickBbsQuoteAndWrite", Editor::kQuickBbs, Caller::kQuotesAndWrites, "type", true, true},
    {"QuickBbsNStartsAnEmptyReply", Editor::kQuickBbs, Caller::kAnswersN, "type", true, false},
    {"QuickBbsEscStartsAnEmptyReply", Editor::kQuickBbs, Caller::kEscapes, "type", true, false},
    {"QuickBbsQuoteLeftUntouchedIsAbandoned", Editor::kQuickBbs, Caller::kQuotesAndLeaves, "leave", false, false},
    {"QuickBbsNothingWrittenIsAbandoned", Editor::kQuickBbs, Caller::kAnswersNAndLeaves, "leave", false, false},
    {"QuickBbsHangUpAtTheMenuAbandons", Editor::kQuickBbs, Caller::kHangsUpAtMenu, "type", false, false},
};

INSTANTIATE_TEST_SUITE_P(Callers, SynchronetReplyTest, testing::ValuesIn(kSynchronetCases),
                         [](const testing::TestParamInfo<SynchronetCase>& param) {
                           return std::string(param.param.name);
                         });

// MSGTMP is gone before the editor, so the QuickBBS-type editor starts
// from nothing after N, as the other type does.
TEST(SynchronetReply, QuickBbsEditorStartsFromNothingAfterN) {
  Node node;
  SetUpNode(node, Editor::kQuickBbs);
  PlayReply(node, Caller::kAnswersN, "type");
  EXPECT_TRUE(PathExists(node.dir.At("editor-saw-nothing")));
}

// The sysop's notes (here: a drop file that is not there, an option that
// citemakr refuses) never reach the caller through the copied standard
// error: they go to syslog.
TEST(SynchronetReply, NotesGoToSyslogNotOntoTheCallersScreen) {
  Node node;
  SetUpNode(node, Editor::kWwivType);
  unlink(node.dir.At("EDITOR.INF").c_str());
  HostSessionResult run = PlayReply(node, Caller::kJustWrites, "type", "--colors=bogus");
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output.find("bogus"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("citemakr-reply"), std::string::npos) << run.output;
  std::string syslog = ReadFileBytes(node.dir.At("syslog"));
  EXPECT_NE(syslog.find("no drop file EDITOR.INF"), std::string::npos) << syslog;
  EXPECT_NE(syslog.find("bad value \"bogus\""), std::string::npos) << syslog;
}

// No QUOTES.TXT (a new message, not a reply): no question, an empty reply.
TEST(SynchronetReply, NewMessageGoesStraightToTheEditor) {
  Node node;
  mkdir(node.dir.At("temp").c_str(), 0755);
  node.replyPath = node.dir.At("temp/INPUT.MSG");
  HostSessionResult run = PlayReply(node, Caller::kJustWrites, "type");
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output.find(hosts::kQuestion), std::string::npos);
  EXPECT_EQ(ReadFileBytes(node.replyPath), std::string(hosts::kTypedLine) + "\n");
}

// With its own quoting off, Synchronet deletes MSGTMP before a QuickBBS-type
// editor, so the old command line "%f %f" finds no message: no question
// (hence "QUOTES.TXT %f"), and nothing on the caller's screen about the
// missing file (Synchronet copies the editor's standard error there).
TEST(SynchronetReply, QuickBbsWithoutMsgtmpGoesStraightToTheEditor) {
  Node node;
  WriteFileBytes(node.dir.At("MSGINF"), ReadFileBytes(TestDataPath("hosts/synchronet/MSGINF")));
  node.replyPath = node.dir.At("MSGTMP");
  HostSessionResult run = PlayReply(node, Caller::kJustWrites, "type", "", node.replyPath);
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output.find(hosts::kQuestion), std::string::npos);
  EXPECT_EQ(run.output.find("cannot open"), std::string::npos) << run.output;
  EXPECT_EQ(ReadFileBytes(node.replyPath), "\r\n" + std::string(hosts::kTypedLine) + "\n");
}

// Synchronet converts a program's screens for UTF-8 callers itself, taking
// them as code page 437, but hands the files over as they are: a UTF-8
// sub-board's quote is UTF-8 while the screens stay code page 437.
TEST(SynchronetReply, Utf8MessageGivesAUtf8QuoteOnCp437Screens) {
  Node node;
  SetUpNode(node, Editor::kWwivType);
  WriteFileBytes(node.dir.At("QUOTES.TXT"), ReadFileBytes(TestDataPath("hosts/synchronet/QUOTES-UTF8.TXT")));
  HostSessionResult run = PlayReply(node, Caller::kQuotesAndWrites, "type", "--charset=utf-8");
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  std::string reply = ReadFileBytes(node.replyPath);
  EXPECT_TRUE(hosts::IsUtf8(reply));
  EXPECT_NE(reply.find("Grüße aus Köln! The café meet-up moves to 東京"), std::string::npos);
  EXPECT_NE(reply.find("│"), std::string::npos) << "the frame in UTF-8";
  EXPECT_NE(reply.find("Maria Lopez"), std::string::npos);
  EXPECT_TRUE(hosts::HasCtrlACodes(reply));
  EXPECT_TRUE(hosts::HasByte(run.output, 0xB3)) << "the menu's frame in code page 437";
  EXPECT_EQ(run.output.find("│"), std::string::npos);
}

}  // namespace
