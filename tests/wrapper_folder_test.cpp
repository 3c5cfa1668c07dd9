// citemakr-reply and the node's folder: one reply at a time in it (citemakr
// keeps one QUOTES.CRC there), a folder that cannot be written, a folder
// other users can write (nothing of the wrapper's but the reply is made
// there), and the temporary folder its own files go to.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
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
// original posted as the reply. The temporary folder is sticky, as the
// system's is.
struct ReadOnlyNode {
  TempDir dir, scratch;  // scratch: the system's temporary folder, and the log
  ReadOnlyNode(mode_t replyMode) {
    WriteFileBytes(dir.At("MSGTMP"), kOriginal);
    chmod(dir.At("MSGTMP").c_str(), replyMode);
    chmod(dir.path.c_str(), 0555);
    chmod(scratch.path.c_str(), 01777);
  }
  // Why the other user cannot run the wrapper here ("" when it can).
  std::string CannotRunAsAnotherUser() const {
    return ::CannotRunAsAnotherUser(
        dir.path, {{CiteMakerReplyScript(), "--version"},
                   {CiteMakerBinary(), "--version"},
                   {"/bin/sh", "-c", "test -x \"$0\" && test -w \"$1\"", hosts::StandInEditor(), scratch.path}});
  }
  HostSessionResult Run(std::vector<CallerStep> steps) {
    HostSession session = hosts::WrapperSession(dir,
                                                {"--host=magicka", "--wrapper-log=" + scratch.At("notes.log"), "MSGTMP",
                                                 "MSGTMP", hosts::StandInEditor(), "type"},
                                                std::move(steps));
    session.env.push_back("TMPDIR=" + scratch.path);
    session.unprivileged = true;
    return RunHostSession(session);
  }
  std::string Notes() const { return ReadFileBytes(scratch.At("notes.log")); }
};

TEST(WrapperFolder, ReadOnlyFolderOverwritesTheReplyItself) {
  ReadOnlyNode node(0666);
  std::string cannot = node.CannotRunAsAnotherUser();
  if (!cannot.empty()) GTEST_SKIP() << cannot;
  HostSessionResult run = node.Run(hosts::StepsOf(Caller::kJustWrites));
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(node.dir.At("MSGTMP")), "\r\n" + std::string(hosts::kTypedLine) + "\r\n");
  EXPECT_NE(node.Notes().find("cannot write in " + node.dir.path + ": no quote"), std::string::npos);
  EXPECT_TRUE(hosts::LeftoverWorkDirs(node.scratch.path).empty());
}

TEST(WrapperFolder, ReadOnlyFolderAndReplyEndTouchingNothing) {
  ReadOnlyNode node(0444);
  std::string cannot = node.CannotRunAsAnotherUser();
  if (!cannot.empty()) GTEST_SKIP() << cannot;
  HostSessionResult run = node.Run({});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(ReadFileBytes(node.dir.At("MSGTMP")), kOriginal);
  EXPECT_NE(node.Notes().find("cannot write in " + node.dir.path + " nor MSGTMP"), std::string::npos);
  EXPECT_EQ(run.output.find(hosts::kEditorReady), std::string::npos);
  EXPECT_EQ(run.output.find("cannot remove"), std::string::npos) << run.output;
  EXPECT_TRUE(hosts::LeftoverWorkDirs(node.scratch.path).empty());
}

// What was made in a folder while an inotify watch was on it: each name
// created or moved in, and whether it was a folder.
struct FolderWatch {
  int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  explicit FolderWatch(const std::string& folder) { inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MOVED_TO); }
  ~FolderWatch() { close(fd); }
  std::vector<std::pair<std::string, bool>> Made() {
    std::vector<std::pair<std::string, bool>> made;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + n;) {
        auto* event = reinterpret_cast<inotify_event*>(at);
        if (event->len > 0) made.emplace_back(event->name, (event->mask & IN_ISDIR) != 0);
        at += sizeof(inotify_event) + event->len;
      }
    }
    return made;
  }
};

// The names in folder, but for . and ..
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* entry = readdir(d)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

// Magicka's reply, which puts two files in place (the quote, the CR LF
// reply): in the node's folder the wrapper makes only the reply's new file
// under a name of its own, and renames it over the reply; its work folder
// is in the temporary folder.
TEST(WrapperFolder, NothingOfTheWrappersButTheReplyIsMadeInTheNodeFolder) {
  TempDir dir, scratch;
  WriteFileBytes(dir.At("MSGTMP"), kOriginal);
  FolderWatch node(dir.path), temporary(scratch.path);
  HostSessionResult run = hosts::RunWrapperWithTemporaryFolder(
      dir, scratch.path, {"--host=magicka", "--drop-file=none", "MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
      hosts::StepsOf(Caller::kQuotesAndWrites));
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  std::string reply = ReadFileBytes(dir.At("MSGTMP"));
  EXPECT_NE(reply.find("the original"), std::string::npos) << reply;
  EXPECT_NE(reply.find(std::string(hosts::kTypedLine) + "\r\n"), std::string::npos) << reply;
  int newReplies = 0;
  for (const auto& [name, isFolder] : node.Made()) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(isFolder);
    bool own = name.rfind("citemakr-reply.", 0) == 0;
    if (own) {
      ++newReplies;
      EXPECT_EQ(name.size(), std::string("citemakr-reply.").size() + 10);
    }
    // Besides: the reply, citemakr's record and its new file, the editor's.
    EXPECT_TRUE(own || name == "MSGTMP" || name.rfind("QUOTES.CRC", 0) == 0 || name == "editor-saw");
  }
  EXPECT_EQ(newReplies, 2) << "the quote and the CR LF reply";
  EXPECT_TRUE(hosts::LeftoverWorkDirs(dir.path).empty());
  bool workFolder = false;
  for (const auto& [name, isFolder] : temporary.Made()) {
    workFolder = workFolder || (isFolder && name.rfind("citemakr-reply.", 0) == 0);
  }
  EXPECT_TRUE(workFolder) << "no work folder in TMPDIR";
  EXPECT_TRUE(hosts::LeftoverWorkDirs(scratch.path).empty());
}

// citemakr reads the message where the host put it, not a copy.
TEST(WrapperFolder, MessageIsReadWhereTheHostPutIt) {
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), kOriginal);
  HostSessionResult run = hosts::RunWrapper(
      dir, {"--citemakr=" + TestDataPath("hosts/recording-citemakr"), "--drop-file=none", "MSGTMP", "MSGTMP", "true"});
  EXPECT_FALSE(run.timedOut);
  std::vector<std::string> words = SplitLines(ReadFileBytes(dir.At("citemakr-words")));
  ASSERT_GE(words.size(), 2u);
  EXPECT_EQ(words[words.size() - 2], "MSGTMP");
}

// The work folder on another file system than the node's (a tmpfs): the
// reply is still renamed into place.
TEST(WrapperFolder, WorkFolderOnAnotherFileSystem) {
  TempDir dir;
  struct stat node {
  }, shm{};
  if (stat(dir.path.c_str(), &node) != 0 || stat("/dev/shm", &shm) != 0 || node.st_dev == shm.st_dev ||
      (shm.st_mode & 01000) == 0) {
    GTEST_SKIP() << "no sticky /dev/shm on another file system than " << dir.path;
  }
  WriteFileBytes(dir.At("MSGTMP"), kOriginal);
  HostSessionResult run = hosts::RunWrapperWithTemporaryFolder(
      dir, "/dev/shm", {"--host=magicka", "MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
      hosts::StepsOf(Caller::kQuotesAndWrites));
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  std::string reply = ReadFileBytes(dir.At("MSGTMP"));
  EXPECT_NE(reply.find("the original"), std::string::npos) << reply;
  EXPECT_NE(reply.find(hosts::kTypedLine), std::string::npos) << reply;
  EXPECT_TRUE(hosts::LeftoverWorkDirs(dir.path).empty());
}

// A temporary folder another user could rename entries of is refused: the
// reply is abandoned before the caller sees anything, with a note that
// says why.
struct UnsafeTemporaryCase {
  const char* name;
  const char* folder;  // in scratch; "" for scratch itself
  mode_t mode;         // of scratch
  bool otherOwner;     // scratch chowned to nobody (root only)
  const char* why;
};

void PrintTo(const UnsafeTemporaryCase& c, std::ostream* os) { *os << c.name; }

class UnsafeTemporaryFolderTest : public testing::TestWithParam<UnsafeTemporaryCase> {};

TEST_P(UnsafeTemporaryFolderTest, IsRefused) {
  const UnsafeTemporaryCase& c = GetParam();
  TempDir dir, scratch, logs;
  std::string folder = scratch.path;
  if (*c.folder != 0) {
    folder = scratch.At(c.folder);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  }
  chmod(scratch.path.c_str(), c.mode);
  if (c.otherOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "a folder of another user's needs root here";
    ASSERT_EQ(chown(scratch.path.c_str(), 65534, 65534), 0);
  }
  WriteFileBytes(dir.At("MSGTMP"), kOriginal);
  HostSessionResult run = hosts::RunWrapperWithTemporaryFolder(
      dir, folder, {"--wrapper-log=" + logs.At("notes.log"), "MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
      hosts::StepsOf(Caller::kQuotesAndWrites));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output.find(hosts::kQuestion), std::string::npos);
  EXPECT_FALSE(PathExists(dir.At("MSGTMP"))) << "Magicka would post the original";
  std::string notes = ReadFileBytes(logs.At("notes.log"));
  EXPECT_NE(notes.find("temporary folder " + folder + " refused: " + scratch.path + " " + c.why), std::string::npos)
      << notes;
  EXPECT_NE(notes.find("reply abandoned"), std::string::npos) << notes;
  EXPECT_TRUE(hosts::LeftoverWorkDirs(dir.path).empty());
  EXPECT_TRUE(hosts::LeftoverWorkDirs(folder).empty());
  chmod(scratch.path.c_str(), 0700);
}

const UnsafeTemporaryCase kUnsafeTemporaryCases[] = {
    {"WritableByAll", "", 0777, false, "can be written by other users and is not sticky"},
    {"WritableByTheGroup", "", 0770, false, "can be written by other users and is not sticky"},
    {"InAFolderWritableByAll", "tmp", 0777, false, "can be written by other users and is not sticky"},
    {"AnotherUsers", "", 0755, true, "belongs to user 65534"},
    {"InAnotherUsersFolder", "tmp", 0755, true, "belongs to user 65534"},
};

INSTANTIATE_TEST_SUITE_P(WrapperFolder, UnsafeTemporaryFolderTest, testing::ValuesIn(kUnsafeTemporaryCases),
                         [](const testing::TestParamInfo<UnsafeTemporaryCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(WrapperFolder, MissingTemporaryFolderIsRefused) {
  TempDir dir, logs;
  WriteFileBytes(dir.At("MSGTMP"), kOriginal);
  HostSessionResult run = hosts::RunWrapperWithTemporaryFolder(
      dir, logs.At("gone"),
      {"--wrapper-log=" + logs.At("notes.log"), "MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
      hosts::StepsOf(Caller::kQuotesAndWrites));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_FALSE(PathExists(dir.At("MSGTMP")));
  EXPECT_NE(ReadFileBytes(logs.At("notes.log"))
                .find("temporary folder " + logs.At("gone") + " refused: " + logs.At("gone") + " is no folder"),
            std::string::npos);
}

// Sticky and world-writable (as /tmp is), or the user's own: taken.
TEST(WrapperFolder, StickyOrOwnTemporaryFolderIsTaken) {
  for (mode_t mode : {01777, 0700, 0755, 01770}) {
    SCOPED_TRACE(mode);
    TempDir dir, scratch;
    chmod(scratch.path.c_str(), mode);
    WriteFileBytes(dir.At("MSGTMP"), kOriginal);
    HostSessionResult run =
        hosts::RunWrapperWithTemporaryFolder(dir, scratch.path, {"MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
                                             hosts::StepsOf(Caller::kQuotesAndWrites));
    ASSERT_EQ(run.stuckAt, "") << run.output;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(hosts::LeftoverWorkDirs(scratch.path).empty());
    chmod(scratch.path.c_str(), 0700);
  }
}

// A run killed outright (SIGKILL) leaves its work folder in the temporary
// folder; a later run removes it once it is an hour old and its run's
// process is gone, and leaves every other one alone.
TEST(WrapperFolder, StaleWorkFoldersOfKilledRunsAreRemoved) {
  TempDir dir, scratch;
  struct Stale {
    std::string name;
    long ageSeconds;
    bool removed;
  };
  const std::string live = std::to_string(getpid());
  const Stale stale[] = {
      {"citemakr-reply.999999999.aB3dE9", 2 * 3600, true},      // no such process, two hours old
      {"citemakr-reply.999999999.Fresh1", 60, false},           // no such process, a minute old
      {"citemakr-reply." + live + ".Alive1", 2 * 3600, false},  // its process still runs
      {"citemakr-reply.Other1", 2 * 3600, false},               // not a name of the wrapper's
  };
  for (const Stale& folder : stale) {
    ASSERT_EQ(mkdir(scratch.At(folder.name).c_str(), 0700), 0);
    WriteFileBytes(scratch.At(folder.name + "/errors"), "");
    timeval times[2] = {{time(nullptr) - folder.ageSeconds, 0}, {time(nullptr) - folder.ageSeconds, 0}};
    utimes(scratch.At(folder.name).c_str(), times);
  }
  WriteFileBytes(dir.At("MSGTMP"), kOriginal);
  HostSessionResult run = hosts::RunWrapperWithTemporaryFolder(
      dir, scratch.path, {"MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"}, hosts::StepsOf(Caller::kAnswersN));
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  for (const Stale& folder : stale) EXPECT_EQ(PathExists(scratch.At(folder.name)), !folder.removed) << folder.name;
  EXPECT_EQ(hosts::LeftoverWorkDirs(scratch.path).size(), 3u);
}

// Another local user who can write the node's folder watches it and swaps
// each folder of the wrapper's for a link to a folder of root's the moment
// it appears, and tries the same in the temporary folder (sticky, as the
// system's is). The wrapper runs as root; nothing it writes may land in
// that folder.
TEST(WrapperFolder, AnotherUserCannotSwapTheWorkFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "the swap needs root as the wrapper's user and nobody as the other user";
  TempDir dir, scratch, target;
  chmod(dir.path.c_str(), 0777);
  chmod(scratch.path.c_str(), 01777);
  chmod(target.path.c_str(), 0755);
  std::string cannot =
      CannotRunAsAnotherUser(dir.path, {{"/bin/sh", "-c", "test -w . && test -w \"$0\"", scratch.path}});
  if (!cannot.empty()) GTEST_SKIP() << cannot;
  WriteFileBytes(dir.At("MSGTMP"), kOriginal);
  chmod(dir.At("MSGTMP").c_str(), 0666);
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  pid_t other = fork();
  if (other == 0) {
    close(report[0]);
    if (!BecomeAnotherUser()) _exit(123);
    int watch = inotify_init1(IN_CLOEXEC);
    int nodeWatch = inotify_add_watch(watch, dir.path.c_str(), IN_CREATE);
    int tmpWatch = inotify_add_watch(watch, scratch.path.c_str(), IN_CREATE);
    if (nodeWatch < 0 || tmpWatch < 0) _exit(124);
    if (write(report[1], "R", 1) != 1) _exit(125);
    alignas(inotify_event) char buffer[16 * 1024];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + n;) {
        auto* event = reinterpret_cast<inotify_event*>(at);
        at += sizeof(inotify_event) + event->len;
        std::string name = event->len > 0 ? event->name : "";
        if ((event->mask & IN_ISDIR) == 0 || name.rfind("citemakr-reply.", 0) != 0) continue;
        std::string folder = (event->wd == nodeWatch ? dir.path : scratch.path) + "/" + name;
        if (rename(folder.c_str(), (folder + ".aside").c_str()) == 0 &&
            symlink(target.path.c_str(), folder.c_str()) == 0) {
          ssize_t ignored = write(report[1], "S", 1);
          (void)ignored;
        }
      }
    }
    _exit(0);
  }
  close(report[1]);
  char ready = 0;
  ASSERT_EQ(read(report[0], &ready, 1), 1) << "the other user could not watch the folders";
  HostSessionResult run = hosts::RunWrapperWithTemporaryFolder(
      dir, scratch.path, {"--host=magicka", "MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
      hosts::StepsOf(Caller::kQuotesAndWrites));
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
  std::string swaps;
  fcntl(report[0], F_SETFL, O_NONBLOCK);
  for (char c; read(report[0], &c, 1) == 1;) swaps += c;
  close(report[0]);
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(swaps, "") << "the other user swapped a folder of the wrapper's for a link";
  std::vector<std::string> landed = NamesIn(target.path);
  EXPECT_TRUE(landed.empty()) << "root wrote " << (landed.empty() ? "" : landed.front())
                              << " in the other user's chosen folder";
  std::string reply = ReadFileBytes(dir.At("MSGTMP"));
  EXPECT_NE(reply.find(std::string(hosts::kTypedLine) + "\r\n"), std::string::npos) << reply;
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

const PlantedFifoCase kPlantedFifoCases[] = {
    {"DropFile",
     "MSGINF",
     {"--host=magicka", "MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
     {{hosts::kQuestion, "n"}, {hosts::kEditorReady, kTyped}},
     0},
    {"Message",
     "QUOTES.TXT",
     {"QUOTES.TXT", "reply.txt", hosts::StandInEditor(), "type"},
     {{hosts::kEditorReady, kTyped}},
     0},
    {"SynchronetMessage",
     "QUOTES.TXT",
     {"--host=synchronet", "--drop-file=none", "QUOTES.TXT", "reply.txt", hosts::StandInEditor(), "type"},
     {{hosts::kEditorReady, kTyped}},
     0},
    {"ReplyLeftByTheEditor", "other", {"none.txt", "reply.txt", "/bin/sh", "-c", "mkfifo \"$1\"", "sh"}, {}, 1},
};

INSTANTIATE_TEST_SUITE_P(NodeFolder, PlantedFifoTest, testing::ValuesIn(kPlantedFifoCases),
                         [](const testing::TestParamInfo<PlantedFifoCase>& param) {
                           // The case's name becomes the end of the test's name, so it may hold
                           // only letters, digits and underscores.
                           return std::string(param.param.name);
                         });

}  // namespace
