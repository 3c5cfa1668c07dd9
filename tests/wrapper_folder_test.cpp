// citemakr-reply and the node's folder: one reply at a time in it (citemakr
// keeps one QUOTES.CRC there), and a folder that cannot be written.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "hosts_checks.h"

namespace {

using hosts::Caller;

// The bytes of MSGTMP before any reply. TouchedNothing compares the file with them exactly, so a
// test that calls it must have written this text there first.
const std::string kOriginal = "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nthe original\r\n";

// The folder locked as another reply in it holds it, until the end of scope.
struct FolderLock {
  int fd;
  // flock needs no write access, so a folder opened read-only will do. The lock belongs to the
  // open file description: without O_CLOEXEC a program started meanwhile would inherit the
  // descriptor and keep the folder locked after Release.
  explicit FolderLock(const std::string& folder) : fd(open(folder.c_str(), O_RDONLY | O_CLOEXEC)) {
    EXPECT_EQ(flock(fd, LOCK_EX), 0);
  }
  ~FolderLock() { Release(); }
  // Closing the last descriptor drops the lock. Setting fd to -1 makes a second call do nothing,
  // so the destructor may follow an early Release.
  void Release() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

// Checks the three traces a run can leave in the folder: a changed message, a work folder, and
// QUOTES.CRC.
bool TouchedNothing(const TempDir& dir) {
  return ReadFileBytes(dir.At("MSGTMP")) == kOriginal && hosts::LeftoverWorkDirs(dir.path).empty() &&
         !PathExists(dir.At("QUOTES.CRC"));
}

TEST(WrapperFolder, SecondReplyWaitsForTheFirst) {
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), kOriginal);
  FolderLock first(dir.path);
  bool waitedUntouched = false;
  // RunWrapper blocks this thread until the wrapper ends, so the lock has to be let go from
  // another one. It looks at the folder before releasing; afterwards the wrapper may already be at
  // work there.
  std::thread firstEnds([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    waitedUntouched = TouchedNothing(dir);
    first.Release();
  });
  auto start = std::chrono::steady_clock::now();
  HostSessionResult run = hosts::RunWrapper(dir, {"MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
                                            hosts::StepsOf(Caller::kQuotesAndWrites));
  auto took = std::chrono::steady_clock::now() - start;
  // Joined before waitedUntouched is read, so the thread's write is finished and visible, and
  // before the ASSERT, which may return early: destroying a thread not yet joined would end the
  // whole test program.
  firstEnds.join();
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_TRUE(waitedUntouched) << "the second reply went on while the first held the folder";
  EXPECT_GE(took, std::chrono::milliseconds(1500));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(ReadFileBytes(dir.At("MSGTMP")).find(hosts::kTypedLine), std::string::npos);
}

// A flock that stands in for the real one (which would take 60 s): it
// records its words, then runs out of time at once, or shows that it waits
// and waits for ever.
std::string StandInFlock(const TempDir& tools, const char* does) {
  // "$@" in quotes makes printf write each argument on a line of its own, so the test can tell the
  // words apart; then the given shell command decides how the wait ends.
  std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" >" + tools.At("flock-words") + "\n" + does + "\n";
  WriteFileBytes(tools.At("flock"), script);
  chmod(tools.At("flock").c_str(), 0755);
  return "PATH=" + tools.path + ":" + hosts::InstalledPath().substr(5);
}

TEST(WrapperFolder, GivesUpAfterSixtySecondsHavingTouchedNothing) {
  TempDir dir, tools;
  WriteFileBytes(dir.At("MSGTMP"), kOriginal);
  HostSession session = hosts::WrapperSession(
      dir, {"--wrapper-log=" + tools.At("notes.log"), "MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"});
  session.env = {StandInFlock(tools, "exit 1")};
  HostSessionResult run = RunHostSession(session);
  EXPECT_EQ(run.exitCode, 1);
  // The words of "flock -w 60 4": wait at most 60 seconds for a lock on descriptor 4, which the
  // wrapper must have open by then.
  EXPECT_EQ(ReadFileBytes(tools.At("flock-words")), "-w\n60\n4\n");
  EXPECT_NE(ReadFileBytes(tools.At("notes.log")).find("gave up after 60 s"), std::string::npos);
  // The question never reached the caller, so the wrapper gave up before any dialogue began.
  EXPECT_EQ(run.output.find(hosts::kQuestion), std::string::npos);
  EXPECT_TRUE(TouchedNothing(dir));
}

TEST(WrapperFolder, SignalWhileWaitingTouchesNothing) {
  TempDir dir, tools;
  WriteFileBytes(dir.At("MSGTMP"), kOriginal);
  HostSession session = hosts::WrapperSession(dir, {"MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
                                              {{"FLOCK WAITS", "", false, SIGHUP}});
  // exec puts sleep in the shell's place, leaving one process to end. Its 30 seconds are far
  // beyond the 1000 ms allowed below, so a wrapper that sat out its child would fail the test.
  session.env = {StandInFlock(tools, "echo 'FLOCK WAITS'; exec sleep 30")};
  HostSessionResult run = RunHostSession(session);
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_LT(run.signalToEndMs, 1000);
  EXPECT_FALSE(run.groupOutlived);
  EXPECT_TRUE(TouchedNothing(dir));
}

// A node folder the BBS's user cannot write, with the message and the reply
// one file: no quote (QUOTES.CRC cannot be kept there), and never the
// original posted as the reply.
struct ReadOnlyNode {
  TempDir dir, scratch;   // scratch: the system's temporary folder, and the log
  // The message is written while the folder still has its write permission. The scratch folder is
  // opened to everyone because the wrapper runs as another user and must put its log and temporary
  // files there.
  ReadOnlyNode(mode_t replyMode) {
    WriteFileBytes(dir.At("MSGTMP"), kOriginal);
    chmod(dir.At("MSGTMP").c_str(), replyMode);
    chmod(dir.path.c_str(), 0555);
    chmod(scratch.path.c_str(), 0777);
  }
  HostSessionResult Run(std::vector<CallerStep> steps) {
    HostSession session = hosts::WrapperSession(
        dir, {"--host=magicka", "--wrapper-log=" + scratch.At("notes.log"), "MSGTMP", "MSGTMP",
              hosts::StandInEditor(), "type"},
        std::move(steps));
    session.env.push_back("TMPDIR=" + scratch.path);
    // Permission bits do not stop root, so under root the folder would still be writable without
    // this.
    session.unprivileged = true;
    return RunHostSession(session);
  }
  std::string Notes() const { return ReadFileBytes(scratch.At("notes.log")); }
};

// Exit codes 121 and 123 count as a failed change of user; the tests then skip, since the
// wrapper's own behaviour was not seen.
bool RanAsAnotherUser(const HostSessionResult& run) { return run.exitCode != 121 && run.exitCode != 123; }

TEST(WrapperFolder, ReadOnlyFolderOverwritesTheReplyItself) {
  // Writing into an existing file needs permission on the file, not on its folder; 0666 grants
  // that while no new file can be made beside it.
  ReadOnlyNode node(0666);
  HostSessionResult run = node.Run(hosts::StepsOf(Caller::kJustWrites));
  if (!RanAsAnotherUser(run)) GTEST_SKIP() << "cannot run as another user here";
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  // An exact match, not a search: a leftover piece of the original would fail it.
  EXPECT_EQ(ReadFileBytes(node.dir.At("MSGTMP")), "\r\n" + std::string(hosts::kTypedLine) + "\r\n");
  EXPECT_NE(node.Notes().find("cannot write in " + node.dir.path + ": no quote"), std::string::npos);
  EXPECT_TRUE(hosts::LeftoverWorkDirs(node.scratch.path).empty());
}

TEST(WrapperFolder, ReadOnlyFolderAndReplyEndTouchingNothing) {
  ReadOnlyNode node(0444);
  // No steps are given because the wrapper must end by itself, before it asks or starts an editor.
  HostSessionResult run = node.Run({});
  if (!RanAsAnotherUser(run)) GTEST_SKIP() << "cannot run as another user here";
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(ReadFileBytes(node.dir.At("MSGTMP")), kOriginal);
  EXPECT_NE(node.Notes().find("cannot write in " + node.dir.path + " nor MSGTMP"), std::string::npos);
  EXPECT_EQ(run.output.find(hosts::kEditorReady), std::string::npos);
  EXPECT_EQ(run.output.find("cannot remove"), std::string::npos) << run.output;
  EXPECT_TRUE(hosts::LeftoverWorkDirs(node.scratch.path).empty());
}

// A FIFO planted in the node's folder in place of a file the wrapper reads
// would hold the node for ever: it is passed over as no file.
struct PlantedFifoCase {
  const char* name;
  const char* fifo;
  std::vector<std::string> words;
  std::vector<CallerStep> steps;
  int exitStatus;
};

// Without this, a failing test would print the case as raw bytes.
void PrintTo(const PlantedFifoCase& c, std::ostream* os) { *os << c.name; }

class PlantedFifoTest : public testing::TestWithParam<PlantedFifoCase> {};

TEST_P(PlantedFifoTest, NeverHoldsTheNode) {
  const PlantedFifoCase& c = GetParam();
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), kOriginal);
  // Opening a FIFO to read blocks until someone opens it to write, and no one does here.
  ASSERT_EQ(mkfifo(dir.At(c.fifo).c_str(), 0644), 0);
  HostSession session = hosts::WrapperSession(dir, c.words, c.steps);
  // Turns a wrapper stuck on the FIFO into a failed test after 8 seconds.
  session.timeoutMs = 8000;
  HostSessionResult run = RunHostSession(session);
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, c.exitStatus);
  EXPECT_TRUE(hosts::LeftoverWorkDirs(dir.path).empty());
}

const std::string kTyped = std::string(hosts::kTypedLine) + "\r";

// With the FIFO as drop file the message is still readable, so the question comes and is answered
// "n". With the FIFO as the message there is nothing to quote, so the steps go straight to the
// editor. In the last case "other" is only there for the test body: the editor itself makes the
// FIFO, under the reply's name that the wrapper passes as $1 ("sh" is $0), and the run must end
// with 1.
const PlantedFifoCase kPlantedFifoCases[] = {
    {"DropFile", "MSGINF", {"--host=magicka", "MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
     {{hosts::kQuestion, "n"}, {hosts::kEditorReady, kTyped}}, 0},
    {"Message", "QUOTES.TXT", {"QUOTES.TXT", "reply.txt", hosts::StandInEditor(), "type"},
     {{hosts::kEditorReady, kTyped}}, 0},
    {"SynchronetMessage", "QUOTES.TXT",
     {"--host=synchronet", "--drop-file=none", "QUOTES.TXT", "reply.txt", hosts::StandInEditor(), "type"},
     {{hosts::kEditorReady, kTyped}}, 0},
    {"ReplyLeftByTheEditor", "other", {"none.txt", "reply.txt", "/bin/sh", "-c", "mkfifo \"$1\"", "sh"}, {}, 1},
};

INSTANTIATE_TEST_SUITE_P(NodeFolder, PlantedFifoTest, testing::ValuesIn(kPlantedFifoCases),
                         [](const testing::TestParamInfo<PlantedFifoCase>& param) {
                           // The case's name becomes the end of the test's name, so it may hold
                           // only letters, digits and underscores.
                           return std::string(param.param.name);
                         });

}  // namespace
