// citemakr-reply ended by a signal, as a host ends it when the caller hangs
// up (Synchronet sends SIGHUP to the wrapper alone, then SIGTERM): at the
// menu, in a hung editor, in check mode. The run must end at once with
// 255, its child gone and nothing of its own left behind.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hosts_checks.h"

namespace {

enum class Phase { kMenu, kHungEditor };

struct SignalCase {
  const char* name;
  int signal;
  Phase phase;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

std::vector<CallerStep> StepsUntil(Phase phase, int signal) {
  if (phase == Phase::kMenu) return {{hosts::kQuestion, "y"}, {hosts::kMenu, "", false, signal}};
  return {{hosts::kQuestion, "y"}, {hosts::kMenu, "1"}, {hosts::kEditorReady, "", false, signal}};
}

class WrapperSignalTest : public testing::TestWithParam<SignalCase> {};

TEST_P(WrapperSignalTest, EndsAtOnceWithNothingLeft) {
  const SignalCase& c = GetParam();
  TempDir dir, scratch;
  WriteFileBytes(dir.At("MSGTMP"), "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nthe original\r\n");
  HostSessionResult run = hosts::RunWrapperWithTemporaryFolder(
      dir, scratch.path, {"--wrapper-log=notes.log", "MSGTMP", "MSGTMP", hosts::StandInEditor(), "hang"},
      StepsUntil(c.phase, c.signal));
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_TRUE(hosts::LeftoverWorkDirs(scratch.path).empty());
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_GE(run.signalToEndMs, 0);
  EXPECT_LT(run.signalToEndMs, 1000);
  EXPECT_FALSE(run.groupOutlived) << "citemakr or the editor still running";
  EXPECT_FALSE(PathExists(dir.At("MSGTMP")));
  EXPECT_FALSE(PathExists(dir.At("QUOTES.CRC")));
  EXPECT_TRUE(hosts::LeftoverWorkDirs(dir.path).empty());
  EXPECT_NE(ReadFileBytes(dir.At("notes.log")).find("reply abandoned"), std::string::npos);
}

const SignalCase kSignalCases[] = {
    {"HangUpAtTheMenu", SIGHUP, Phase::kMenu},
    {"TermAtTheMenu", SIGTERM, Phase::kMenu},
    {"AlarmAtTheMenu", SIGALRM, Phase::kMenu},
    {"User1AtTheMenu", SIGUSR1, Phase::kMenu},
    {"PipeAtTheMenu", SIGPIPE, Phase::kMenu},
    {"HangUpInAHungEditor", SIGHUP, Phase::kHungEditor},
    {"TermInAHungEditor", SIGTERM, Phase::kHungEditor},
    {"InterruptInAHungEditor", SIGINT, Phase::kHungEditor},
    {"QuitInAHungEditor", SIGQUIT, Phase::kHungEditor},
    {"AlarmInAHungEditor", SIGALRM, Phase::kHungEditor},
    {"User1InAHungEditor", SIGUSR1, Phase::kHungEditor},
    {"User2InAHungEditor", SIGUSR2, Phase::kHungEditor},
    {"PipeInAHungEditor", SIGPIPE, Phase::kHungEditor},
    {"CpuLimitInAHungEditor", SIGXCPU, Phase::kHungEditor},
    {"RealTimeInAHungEditor", 40, Phase::kHungEditor},
};

INSTANTIATE_TEST_SUITE_P(Signals, WrapperSignalTest, testing::ValuesIn(kSignalCases),
                         [](const testing::TestParamInfo<SignalCase>& param) { return std::string(param.param.name); });

// Killed outright while check mode runs, the wrapper cannot tidy up; the
// caller's reply must still be where the host looks for it. (Its work
// folder stays in the temporary folder, here one of the test's.)
TEST(WrapperSignal, KilledInCheckModeLeavesTheReplyInPlace) {
  TempDir dir, scratch;
  WriteFileBytes(dir.At("MSGTMP"), "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nthe original\r\n");
  HostSession session = hosts::WrapperSession(
      dir, {"--citemakr=" + TestDataPath("hosts/check-mode-waits"), "MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
      {{hosts::kQuestion, "y"},
       {hosts::kMenu, "1"},
       {hosts::kEditorReady, std::string(hosts::kTypedLine) + "\r"},
       {"CHECK MODE", "", false, SIGKILL}});
  session.env.push_back("REAL_CITEMAKR=" + CiteMakerBinary());
  session.env.push_back("TMPDIR=" + scratch.path);
  HostSessionResult run = RunHostSession(session);
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 128 + SIGKILL);
  EXPECT_NE(ReadFileBytes(dir.At("MSGTMP")).find(hosts::kTypedLine), std::string::npos);
}

// Standard error a pipe whose reader has gone (a host's log reader that
// died): writing a note raises SIGPIPE in the wrapper itself. That costs the
// note, never the caller's reply.
TEST(WrapperSignal, NoteIntoAPipeNoOneReadsKeepsTheReply) {
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), "the original\r\n");
  HostSession session =
      hosts::WrapperSession(dir, {"--drop-file=gone", "MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
                            {{hosts::kQuestion, "n"}, {hosts::kEditorReady, std::string(hosts::kTypedLine) + "\r"}});
  // The reader opens the FIFO and closes it at once: the wrapper's standard
  // error is then a pipe without a reader.
  session.argv.insert(session.argv.begin(),
                      {"/bin/sh", "-c", "mkfifo gone-reader; (exec 3<gone-reader) & exec \"$0\" \"$@\" 2>gone-reader"});
  HostSessionResult run = RunHostSession(session);
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir.At("MSGTMP")), "\r\n" + std::string(hosts::kTypedLine) + "\n");
}

// The wrapper log a FIFO that no one reads: opening it would block for
// ever. The note is dropped from it (it goes where it would go without a
// log: syslog here, as standard error is the caller's screen), the reply
// goes on; a full disk likewise.
TEST(WrapperLog, ThatBlocksOrIsFullCostsTheNoteNotTheReply) {
  for (const char* log : {"fifo", "/dev/full"}) {
    SCOPED_TRACE(log);
    TempDir dir;
    std::string path = log;
    if (path == "fifo") {
      path = dir.At("notes.fifo");
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    }
    WriteFileBytes(dir.At("MSGTMP"), "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nthe original\r\n");
    HostSession session = hosts::WrapperSession(
        dir, {"--wrapper-log=" + path, "--drop-file=gone", "MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
        hosts::StepsOf(hosts::Caller::kQuotesAndWrites));
    session.timeoutMs = 8000;
    HostSessionResult run = RunHostSession(session);
    ASSERT_EQ(run.stuckAt, "") << run.output;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(ReadFileBytes(dir.At("MSGTMP")).find(hosts::kTypedLine), std::string::npos);
    EXPECT_NE(ReadFileBytes(dir.At("syslog")).find("no drop file gone"), std::string::npos);
  }
}

// A signal while a note waits on that FIFO ends the wrapper at once.
class WrapperLogSignalTest : public testing::TestWithParam<int> {};

TEST_P(WrapperLogSignalTest, EndsTheWrapperWhileANoteWaits) {
  TempDir dir, scratch;
  ASSERT_EQ(mkfifo(dir.At("notes.fifo").c_str(), 0644), 0);
  WriteFileBytes(dir.At("MSGTMP"), "the original\r\n");
  HostSessionResult run = hosts::RunWrapperWithTemporaryFolder(
      dir, scratch.path,
      {"--wrapper-log=notes.fifo", "--drop-file=gone", "MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
      {{"", "", false, GetParam(), 100}});
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_GE(run.signalToEndMs, 0);
  EXPECT_LT(run.signalToEndMs, 1000);
  EXPECT_FALSE(run.groupOutlived);
  EXPECT_TRUE(hosts::LeftoverWorkDirs(dir.path).empty());
  EXPECT_TRUE(hosts::LeftoverWorkDirs(scratch.path).empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, WrapperLogSignalTest, testing::Values(SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE),
                         [](const testing::TestParamInfo<int>& param) {
                           return std::string(sigabbrev_np(param.param));
                         });

}  // namespace
