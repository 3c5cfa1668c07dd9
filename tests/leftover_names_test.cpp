// A run killed outright (SIGKILL, the OOM killer) between making its new
// QUOTES.CRC.XXXXXX or CITEMAKR.CFG.XXXXXX and renaming it leaves that
// file. The next run that writes there removes such names of its own
// before it makes its own: its exact pattern, regular files of the running
// user, older than an hour. Anything else of a like name stays.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "support/host_session.h"
#include "support/run_program.h"

namespace {

const std::string kMessage = "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nThanks for the tip.\r\nIt works now.\r\n";

// Sets path's times (not a link's target's) to seconds ago.
void Age(const std::string& path, long seconds) {
  timespec times[2];
  times[0].tv_sec = std::time(nullptr) - seconds;
  times[0].tv_nsec = 0;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

constexpr long kTwoHours = 2 * 3600;

struct Planted {
  const char* name;  // after the file's own name, e.g. ".Ab3xY9"
  enum Kind { kFile, kLink, kFolder, kOtherUsersFile } kind;
  long age;
  bool removed;
};

const Planted kPlanted[] = {
    {".Ab3xY9", Planted::kFile, kTwoHours, true},     // a run's own, left two hours ago
    {".zzzzzz", Planted::kFile, 3700, true},          // just over an hour
    {".Fresh1", Planted::kFile, 600, false},          // another run's, perhaps still at work
    {".Ab3xY", Planted::kFile, kTwoHours, false},     // five letters
    {".Ab3xY90", Planted::kFile, kTwoHours, false},   // seven
    {".Ab3-Y9", Planted::kFile, kTwoHours, false},    // a letter mkstemp does not use
    {"_Ab3xY9", Planted::kFile, kTwoHours, false},    // no dot
    {".Link12", Planted::kLink, kTwoHours, false},    // a link, never followed or removed
    {".Dir123", Planted::kFolder, kTwoHours, false},  // a folder
    {".Other1", Planted::kOtherUsersFile, kTwoHours, false},
};

// Plants every case beside name in folder, with victim.txt as the links'
// target; false (the test then skips the other user's file) when a file
// cannot be given to another user here.
bool Plant(const std::string& folder, const std::string& name) {
  WriteFileBytes(folder + "/victim.txt", "kept\r\n");
  bool otherUser = true;
  for (const Planted& p : kPlanted) {
    std::string path = folder + "/" + name + p.name;
    switch (p.kind) {
      case Planted::kFile: WriteFileBytes(path, "left over"); break;
      case Planted::kLink: EXPECT_EQ(::symlink("victim.txt", path.c_str()), 0); break;
      case Planted::kFolder: EXPECT_EQ(::mkdir(path.c_str(), 0755), 0); break;
      case Planted::kOtherUsersFile:
        WriteFileBytes(path, "left over");
        otherUser = ::chown(path.c_str(), geteuid() == 0 ? 65534 : geteuid() + 1, static_cast<gid_t>(-1)) == 0;
        break;
    }
    Age(path, p.age);
  }
  Age(folder + "/victim.txt", kTwoHours);
  return otherUser;
}

void ExpectOnlyStaleOwnNamesRemoved(const std::string& folder, const std::string& name, bool otherUser) {
  for (const Planted& p : kPlanted) {
    if (p.kind == Planted::kOtherUsersFile && !otherUser) continue;
    EXPECT_EQ(PathExists(folder + "/" + name + p.name), !p.removed) << name << p.name;
  }
  EXPECT_EQ(ReadFileBytes(folder + "/victim.txt"), "kept\r\n");
}

TEST(LeftoverNamesTest, AQuoteRemovesStaleRecordNamesOfItsOwn) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  bool otherUser = Plant(dir.path, "QUOTES.CRC");
  // A stale configuration's new file is not the record's to remove.
  WriteFileBytes(dir.At("CITEMAKR.CFG.Ab3xY9"), "4701");
  Age(dir.At("CITEMAKR.CFG.Ab3xY9"), kTwoHours);
  RunResult r = RunIn(dir, {"msg.txt", "quote.txt"}, "y1");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(PathExists(dir.At("QUOTES.CRC")));
  ExpectOnlyStaleOwnNamesRemoved(dir.path, "QUOTES.CRC", otherUser);
  EXPECT_TRUE(PathExists(dir.At("CITEMAKR.CFG.Ab3xY9")));
}

TEST(LeftoverNamesTest, SetupRemovesStaleConfigurationNamesOfItsOwn) {
  TempDir dir;
  WriteFileBytes(dir.At("CITEMAKR.CFG"), "4701\r\n");
  bool otherUser = Plant(dir.path, "CITEMAKR.CFG");
  RunResult r = RunIn(dir, {"/S"}, "1S");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir.At("CITEMAKR.CFG")), "5701\r\n");
  ExpectOnlyStaleOwnNamesRemoved(dir.path, "CITEMAKR.CFG", otherUser);
}

// Through a link the folder written is the shared file's (as
// /etc/citemakr, whose leftovers kept dpkg --purge from removing it).
TEST(LeftoverNamesTest, SetupThroughALinkRemovesThemBesideTheSharedFile) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.At("shared").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(dir.At("node").c_str(), 0755), 0);
  WriteFileBytes(dir.At("shared/CITEMAKR.CFG"), "4701\r\n");
  ASSERT_EQ(::symlink("../shared/CITEMAKR.CFG", dir.At("node/CITEMAKR.CFG").c_str()), 0);
  bool otherUser = Plant(dir.At("shared"), "CITEMAKR.CFG");
  RunOptions options;
  options.args = {"/S"};
  options.keys = "1S";
  options.workDir = dir.At("node");
  EXPECT_EQ(RunCiteMaker(options).exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir.At("shared/CITEMAKR.CFG")), "5701\r\n");
  ExpectOnlyStaleOwnNamesRemoved(dir.At("shared"), "CITEMAKR.CFG", otherUser);
}

// A stale name that cannot be removed (a folder the run may write in but
// not list) is no error: the run goes on as ever.
TEST(LeftoverNamesTest, AFolderThatCannotBeListedIsNoError) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  ASSERT_EQ(::chmod(dir.path.c_str(), 0777), 0);
  RunOptions options;
  options.args = {"msg.txt", "quote.txt"};
  options.keys = "y1";
  options.workDir = dir.path;
  options.unprivileged = true;
  std::string cannot = CannotRunAsAnotherUser(dir.path, {{CiteMakerBinary(), "--version"}});
  if (!cannot.empty()) GTEST_SKIP() << cannot;
  WriteFileBytes(dir.At("QUOTES.CRC.Ab3xY9"), "left over");
  Age(dir.At("QUOTES.CRC.Ab3xY9"), kTwoHours);
  ASSERT_EQ(::chmod(dir.path.c_str(), 0333), 0);  // write and search, no read
  RunResult r = RunCiteMaker(options);
  ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(PathExists(dir.At("QUOTES.CRC")));
  EXPECT_TRUE(PathExists(dir.At("QUOTES.CRC.Ab3xY9")));  // root's, and the folder could not be listed
}

}  // namespace
