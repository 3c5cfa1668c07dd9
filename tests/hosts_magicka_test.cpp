// A reply on Magicka, played as the host plays it: node1/MSGTMP holds the
// original body (not quoted, CR LF, colour codes removed, tear and Origin
// lines; taken from a run of the real host) and node1/MSGINF the names.
// Magicka runs the guide's per-system script with the node number and the
// socket as its only arguments, in the BBS's directory, on a cooked 80x24
// terminal. Afterwards it posts MSGTMP whenever it is there, dropping
// every LF, and abandons the reply only when MSGTMP is missing.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hosts_checks.h"

namespace {

using hosts::Caller;

const std::string kOriginalLine = "Hello testuser, this is the original message.";

// The guide's script with this system's directory, editor and extra
// citemakr options put in.
std::string PerSystemScript(const std::string& bbs, const std::string& editorMode, const std::string& options) {
  std::string script = ReadFileBytes(TestDataPath("../../tools/citemakr-reply/magicka-editor.sh"));
  auto replace = [&script](const std::string& from, const std::string& to) {
    std::size_t at = script.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) script.replace(at, from.size(), to);
  };
  replace("BBS=/home/bbs/magicka", "BBS=" + bbs);
  replace("-- /usr/bin/nano", "-- " + hosts::StandInEditor() + " " + editorMode);
  replace("  MSGTMP MSGTMP", "  " + options + "MSGTMP MSGTMP");
  return script;
}

struct Bbs {
  TempDir dir;
  std::string Node(const std::string& name) const { return dir.At("node1/" + name); }
};

void SetUpBbs(const Bbs& bbs) {
  mkdir(bbs.dir.At("node1").c_str(), 0755);
  mkdir(bbs.dir.At("logs").c_str(), 0755);
  WriteFileBytes(bbs.Node("MSGTMP"), ReadFileBytes(TestDataPath("hosts/magicka/MSGTMP")));
  WriteFileBytes(bbs.Node("MSGINF"), ReadFileBytes(TestDataPath("hosts/magicka/MSGINF")));
}

HostSessionResult PlayReply(const Bbs& bbs, Caller caller, const std::string& editorMode,
                            const std::string& options = "") {
  std::string script = bbs.dir.At("magicka-editor.sh");
  WriteFileBytes(script, PerSystemScript(bbs.dir.path, editorMode, options));
  chmod(script.c_str(), 0755);
  HostSession session;
  session.argv = {script, "1", "7"};
  session.workDir = bbs.dir.path;
  session.env = {hosts::InstalledPath()};
  session.rows = 24;
  session.steps = hosts::StepsOf(caller);
  return RunHostSession(session);
}

struct MagickaCase {
  const char* name;
  Caller caller;
  const char* editorMode;
  const char* options;  // added by the sysop in the script
  int exitStatus;
  bool posted;  // MSGTMP is there afterwards
  bool quoted;
};

void PrintTo(const MagickaCase& c, std::ostream* os) { *os << c.name; }

class MagickaReplyTest : public testing::TestWithParam<MagickaCase> {};

TEST_P(MagickaReplyTest, LeavesMsgtmpAsMagickaPostsIt) {
  const MagickaCase& c = GetParam();
  Bbs bbs;
  SetUpBbs(bbs);

  HostSessionResult run = PlayReply(bbs, c.caller, c.editorMode, c.options);

  ASSERT_EQ(run.stuckAt, "") << run.output;
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, c.exitStatus);
  std::string reply = ReadFileBytes(bbs.Node("MSGTMP"));
  ASSERT_EQ(PathExists(bbs.Node("MSGTMP")), c.posted);
  if (c.posted) {
    EXPECT_TRUE(hosts::AllLinesEndCrLf(reply)) << "Magicka drops every LF";
    EXPECT_NE(reply.find(hosts::kTypedLine), std::string::npos);
    EXPECT_FALSE(hosts::HasHeartCodes(reply)) << "Magicka shows colour codes raw";
    EXPECT_FALSE(hosts::HasByte(reply, 0x01));
  }
  if (c.quoted) {
    EXPECT_NE(reply.find("sysop"), std::string::npos) << "the author, from MSGINF";
    EXPECT_NE(reply.find(kOriginalLine), std::string::npos);
    EXPECT_EQ(reply.find(kOriginalLine + "\r\n"), std::string::npos) << "the original, unquoted";
    EXPECT_TRUE(hosts::HasByte(reply, 0xB3)) << "the frame in code page 437";
  } else if (c.posted) {
    EXPECT_EQ(reply.find(kOriginalLine), std::string::npos) << "the original stayed in MSGTMP";
  }
  EXPECT_FALSE(PathExists(bbs.Node("QUOTES.CRC")));
  EXPECT_TRUE(hosts::LeftoverWorkDirs(bbs.dir.At("node1")).empty());
}

const MagickaCase kMagickaCases[] = {
    {"QuoteAndWrite", Caller::kQuotesAndWrites, "type", "", 0, true, true},
    {"QuoteLeftUntouchedIsAbandoned", Caller::kQuotesAndLeaves, "leave", "", 1, false, false},
    {"NStartsAnEmptyReply", Caller::kAnswersN, "type", "", 0, true, false},
    {"EscStartsAnEmptyReply", Caller::kEscapes, "type", "", 0, true, false},
    {"NothingWrittenIsAbandoned", Caller::kAnswersNAndLeaves, "leave", "", 1, false, false},
    {"EditorDeletesTheReply", Caller::kAnswersN, "delete", "", 1, false, false},
    {"HangUpAtTheMenuAbandons", Caller::kHangsUpAtMenu, "type", "", 255, false, false},
    {"HangUpInTheEditorAbandons", Caller::kHangsUpInEditor, "type", "", 255, false, false},
    // Magicka ignores the editor's exit status: what the caller wrote is posted.
    {"FailingEditorStillPosts", Caller::kQuotesAndWrites, "fail", "", 0, true, true},
    // A sysop's mistyped option: citemakr refuses it, the caller still replies.
    {"BadOptionStillLetsTheCallerReply", Caller::kJustWrites, "type", "--colors=purple ", 0, true, false},
};

INSTANTIATE_TEST_SUITE_P(Callers, MagickaReplyTest, testing::ValuesIn(kMagickaCases),
                         [](const testing::TestParamInfo<MagickaCase>& param) {
                           return std::string(param.param.name);
                         });

// What the editor starts from: the quote, or one empty line after N; never
// the original text, never an empty file.
TEST(MagickaReply, EditorStartsFromTheQuoteOrOneEmptyLine) {
  Bbs quoted;
  SetUpBbs(quoted);
  PlayReply(quoted, Caller::kQuotesAndWrites, "type");
  std::string saw = ReadFileBytes(quoted.Node("editor-saw"));
  EXPECT_TRUE(hosts::AllLinesEndCrLf(saw));
  EXPECT_NE(saw.find(kOriginalLine), std::string::npos);
  EXPECT_EQ(saw.find(kOriginalLine + "\r\n"), std::string::npos);

  Bbs declined;
  SetUpBbs(declined);
  PlayReply(declined, Caller::kAnswersN, "type");
  EXPECT_EQ(ReadFileBytes(declined.Node("editor-saw")), "\r\n");
}

// The outcome that is neither a quote nor N is logged for the sysop.
TEST(MagickaReply, CiteMakerFailureIsLogged) {
  Bbs bbs;
  SetUpBbs(bbs);
  PlayReply(bbs, Caller::kJustWrites, "type", "--colors=purple ");
  std::string notes = ReadFileBytes(bbs.dir.At("logs/citemakr-reply.log"));
  EXPECT_NE(notes.find("exit status 1"), std::string::npos) << notes;
}

// Magicka never converts its files: a BBS with UTF-8 messages adds
// --charset=utf-8 to the script, and the reply is UTF-8 with CR LF ends.
TEST(MagickaReply, Utf8MessagesGiveAUtf8Reply) {
  Bbs bbs;
  SetUpBbs(bbs);
  WriteFileBytes(bbs.Node("MSGTMP"), ReadFileBytes(TestDataPath("hosts/magicka/MSGTMP-UTF8")));
  HostSessionResult run = PlayReply(bbs, Caller::kQuotesAndWrites, "type", "--charset=utf-8 ");
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  std::string reply = ReadFileBytes(bbs.Node("MSGTMP"));
  EXPECT_TRUE(hosts::IsUtf8(reply));
  EXPECT_TRUE(hosts::AllLinesEndCrLf(reply));
  EXPECT_NE(reply.find("Grüße aus Köln! The café meet-up moves to 東京"), std::string::npos);
  EXPECT_NE(reply.find("│"), std::string::npos) << "the frame in UTF-8";
  EXPECT_FALSE(hosts::HasHeartCodes(reply));
}

// The author's name comes from MSGINF, outside input: its control bytes
// are left out (citemakr would refuse the name), and the caller still gets
// the quote.
TEST(MagickaReply, ControlBytesInTheAuthorsNameAreLeftOut) {
  Bbs bbs;
  SetUpBbs(bbs);
  WriteFileBytes(bbs.Node("MSGINF"), "testuser\r\nSys\x1bOp\x07 \x01Jones\r\nRE: x\r\n0\r\nGeneral\r\nNO\r\n");
  HostSessionResult run = PlayReply(bbs, Caller::kQuotesAndWrites, "type");
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(ReadFileBytes(bbs.Node("MSGTMP")).find("From: SysOp Jones"), std::string::npos);
}

}  // namespace
