// citemakr-reply and the caller's terminal: the editor has it to itself
// (Ctrl-C and Ctrl-\ reach the editor, with their default handling, not
// the wrapper), and a child the wrapper had to kill gets the terminal's
// modes put back.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hosts_checks.h"

namespace {

const std::string kOriginal = "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nthe original\r\n";

// The wrapper gives the editor the terminal through perl (perl-base, which
// Debian always has); without it the editor runs as before.
bool HasPerl() { return access("/usr/bin/perl", X_OK) == 0 || access("/bin/perl", X_OK) == 0; }
#define SKIP_WITHOUT_PERL() \
  if (!HasPerl()) GTEST_SKIP() << "no perl on the PATH the wrapper gets: the editor cannot get the terminal"

// The editor starts with SIGINT and SIGQUIT handled by default (a shell
// starts its background programs with both ignored, and an ignored signal
// stays ignored across exec).
TEST(WrapperEditor, StartsWithTheDefaultHandlingOfCtrlCAndCtrlBackslash) {
  SKIP_WITHOUT_PERL();
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), kOriginal);
  HostSessionResult run = hosts::RunWrapper(dir, {"MSGTMP", "MSGTMP", hosts::StandInEditor(), "signals"},
                                            hosts::StepsOf(hosts::Caller::kAnswersN));
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  std::string ignores = ReadFileBytes(dir.At("editor-ignores"));
  ASSERT_FALSE(ignores.empty());
  unsigned long long mask = std::strtoull(ignores.c_str(), nullptr, 16);
  EXPECT_EQ(mask & (1ull << (SIGINT - 1)), 0u) << ignores;
  EXPECT_EQ(mask & (1ull << (SIGQUIT - 1)), 0u) << ignores;
}

// Ctrl-C and Ctrl-\ typed in an editor that keeps the terminal's signal
// keys: they are the editor's (here it notes them and reads on), and the
// reply goes on; the wrapper does not take them for the caller leaving.
TEST(WrapperEditor, CtrlCAndCtrlBackslashTypedInTheEditorGoToTheEditor) {
  SKIP_WITHOUT_PERL();
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), kOriginal);
  HostSessionResult run =
      hosts::RunWrapper(dir, {"--wrapper-log=notes.log", "MSGTMP", "MSGTMP", hosts::StandInEditor(), "signals"},
                        {{hosts::kQuestion, "n"},
                         {hosts::kEditorReady, "\x03"},
                         {"GOT INT", "\x1c"},
                         {"GOT QUIT", std::string(hosts::kTypedLine) + "\r"}});
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir.At("MSGTMP")), "\r\n" + std::string(hosts::kTypedLine) + "\n");
  EXPECT_EQ(ReadFileBytes(dir.At("notes.log")).find("signal"), std::string::npos);
  EXPECT_FALSE(run.groupOutlived);
}

// An editor that ends on Ctrl-C, as by default: the editor's own end, not
// a signal to the wrapper; what it left is the reply.
TEST(WrapperEditor, AnEditorEndedByCtrlCLeavesTheReplyToTheWrapper) {
  SKIP_WITHOUT_PERL();
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), kOriginal);
  HostSessionResult run = hosts::RunWrapper(dir,
                                            {"--wrapper-log=notes.log", "MSGTMP", "MSGTMP", "/bin/sh", "-c",
                                             "printf 'written\\n' >>\"$1\"; echo 'EDITOR READY'; exec sleep 30", "sh"},
                                            {{hosts::kQuestion, "n"}, {hosts::kEditorReady, "\x03"}});
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir.At("MSGTMP")), "\r\nwritten\n");
  EXPECT_FALSE(run.groupOutlived);
}

bool Cooked(const termios& mode) {
  return (mode.c_lflag & (ICANON | ECHO | ISIG)) == (ICANON | ECHO | ISIG) && (mode.c_oflag & OPOST) != 0;
}

// citemakr (here one that sets raw mode and then ignores SIGTERM) had to be
// killed: the terminal gets back the modes it had before citemakr ran.
TEST(WrapperSignal, KilledCiteMakerGetsTheTerminalsModesBack) {
  for (int signal : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    WriteFileBytes(dir.At("MSGTMP"), kOriginal);
    HostSessionResult run = hosts::RunWrapper(
        dir,
        {"--citemakr=" + TestDataPath("hosts/citemakr-hangs-raw"), "MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
        {{"RAW AND HUNG", "", false, signal}});
    ASSERT_EQ(run.stuckAt, "") << run.output;
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_LT(run.signalToEndMs, 1000);
    EXPECT_FALSE(run.groupOutlived);
    ASSERT_TRUE(run.modesKnown);
    EXPECT_TRUE(Cooked(run.modesAfter)) << std::hex << run.modesAfter.c_lflag;
  }
}

// An editor in raw mode that ignores the hang-up and SIGTERM, killed the
// same way: the modes from before the editor come back, and nothing of
// its process group is left.
TEST(WrapperSignal, KilledEditorGetsTheTerminalsModesBack) {
  SKIP_WITHOUT_PERL();
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), kOriginal);
  HostSessionResult run = hosts::RunWrapper(
      dir,
      {"MSGTMP", "MSGTMP", "/bin/sh", "-c",
       "stty raw -echo; trap '' HUP TERM; printf 'EDITOR READY\\r\\n'; sleep 30 & exec sleep 30", "sh"},
      {{hosts::kQuestion, "n"}, {hosts::kEditorReady, "", false, SIGHUP}});
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_LT(run.signalToEndMs, 1000);
  EXPECT_FALSE(run.groupOutlived) << "the editor or its child still running";
  ASSERT_TRUE(run.modesKnown);
  EXPECT_TRUE(Cooked(run.modesAfter)) << std::hex << run.modesAfter.c_lflag;
}

}  // namespace
