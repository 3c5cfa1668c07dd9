// A quote path that leads, through links or a redirection, to a file the
// run needs or keeps is refused like a quote file that cannot be created
// (exit code 2), and check mode deletes nothing but a plain quote file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/reference_crc.h"
#include "support/run_program.h"

namespace {

constexpr char kRecord[] = "QUOTES.CRC";
constexpr char kConfig[] = "CITEMAKR.CFG";
const std::string kMessage = "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nThanks for the tip.\r\nIt works now.\r\n";

struct PlantedLink {
  const char* name;
  const char* linkPath;
  const char* target;  // what the link holds
  bool configExists;
};

TEST(PlantedLinkTest, QuotePathLeadingToAKeptFileIsRefused) {
  const PlantedLink cases[] = {
      {"dangling link to the configuration", "quote.txt", kConfig, false},
      {"dangling link to the record", "quote.txt", kRecord, false},
      {"link to the configuration", "quote.txt", kConfig, true},
      {"link to the message", "quote.txt", "msg.txt", false},
      {"dangling link by another spelling", "quote.txt", "./sub/../QUOTES.CRC", false},
      {"dangling chain of links from a folder", "sub/quote.txt", "../next.txt", false},
  };
  for (const PlantedLink& c : cases) {
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), kMessage);
    ASSERT_EQ(::mkdir(dir.At("sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(kRecord, dir.At("next.txt").c_str()), 0);  // the chain's second link
    if (c.configExists) WriteFileBytes(dir.At(kConfig), "4701\r\n");
    ASSERT_EQ(::symlink(c.target, dir.At(c.linkPath).c_str()), 0);
    RunResult r = RunIn(dir, {"msg.txt", c.linkPath}, "y1");
    EXPECT_EQ(r.exitCode, 2) << c.name;
    EXPECT_EQ(ReadFileBytes(dir.At("msg.txt")), kMessage) << c.name;
    EXPECT_EQ(PathExists(dir.At(kConfig)), c.configExists) << c.name;
    if (c.configExists) {
      EXPECT_EQ(ReadFileBytes(dir.At(kConfig)), "4701\r\n") << c.name;
    }
    EXPECT_FALSE(PathExists(dir.At(kRecord))) << c.name;
  }
}

TEST(PlantedLinkTest, LinkToAnOrdinaryNewFileIsFollowed) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  ASSERT_EQ(::mkdir(dir.At("sub").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("sub/real.txt", dir.At("quote.txt").c_str()), 0);
  RunResult r = RunIn(dir, {"msg.txt", "quote.txt"}, "y1");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(ReadFileBytes(dir.At("sub/real.txt")).empty());
  EXPECT_TRUE(PathExists(dir.At(kRecord)));
}

// The shell opens the redirected file before the run: screens written
// into the quote, or keys read from it, would mix with it.
TEST(PlantedLinkTest, QuotePathThatIsTheRedirectedOutputOrInputIsRefused) {
  {
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), kMessage);
    RunOptions options;
    options.args = {"msg.txt", "quote.txt"};
    options.keys = "y1";
    options.workDir = dir.path;
    options.stdoutPath = dir.At("quote.txt");
    EXPECT_EQ(RunCiteMaker(options).exitCode, 2) << "standard output";
    EXPECT_FALSE(PathExists(dir.At(kRecord)));
  }
  {
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), kMessage);
    WriteFileBytes(dir.At("quote.txt"), "y1");
    RunOptions options;
    options.args = {"msg.txt", "quote.txt"};
    options.workDir = dir.path;
    options.stdinPath = dir.At("quote.txt");
    EXPECT_EQ(RunCiteMaker(options).exitCode, 2) << "standard input";
    EXPECT_EQ(ReadFileBytes(dir.At("quote.txt")), "y1");
    EXPECT_FALSE(PathExists(dir.At(kRecord)));
  }
}

// A link planted at QUOTES.CRC: the record takes the name by a rename, so
// the link is replaced and what it led to is never written, created or
// removed; check mode then works on the record as ever.
TEST(PlantedLinkTest, RecordReplacesALinkAtItsName) {
  struct Case {
    const char* name;
    const char* target;
    bool victimExists;
  } cases[] = {
      {"link to a file", "victim.txt", true},
      {"dangling link", "victim.txt", false},
      {"link to a device", "/dev/full", false},
      {"link to the quote", "quote.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), kMessage);
    if (c.victimExists) WriteFileBytes(dir.At(c.target), "kept\r\n");
    ASSERT_EQ(::symlink(c.target, dir.At(kRecord).c_str()), 0);
    RunResult r = RunIn(dir, {"msg.txt", "quote.txt"}, "y1");
    // A quote named as the record's link target would be the record.
    if (std::string(c.target) == "quote.txt") {
      EXPECT_EQ(r.exitCode, 2);
      EXPECT_FALSE(PathExists(dir.At("quote.txt")));
      continue;
    }
    EXPECT_EQ(r.exitCode, 0);
    struct stat record {};
    ASSERT_EQ(::lstat(dir.At(kRecord).c_str(), &record), 0);
    EXPECT_TRUE(S_ISREG(record.st_mode));
    EXPECT_EQ(ReadFileBytes(dir.At(kRecord)), Fingerprint(ReadFileBytes(dir.At("quote.txt"))));
    if (c.victimExists) {
      EXPECT_EQ(ReadFileBytes(dir.At(c.target)), "kept\r\n");
    } else if (c.target[0] != '/') {
      EXPECT_FALSE(PathExists(dir.At(c.target)));
    }
    EXPECT_EQ(RunIn(dir, {"quote.txt", "/C"}).exitCode, 0);
    EXPECT_FALSE(PathExists(dir.At("quote.txt")));
  }
  struct stat device {};
  ASSERT_EQ(::stat("/dev/full", &device), 0);
  EXPECT_TRUE(S_ISCHR(device.st_mode));
}

// A record that matches the file named as the quote (here made so by
// giving it the bytes of a real quote) must still not delete it when it
// is the configuration or a link.
TEST(CheckModeDeletionTest, DeletesOnlyAPlainQuoteFile) {
  struct Case {
    const char* name;
    const char* quotePath;  // named in check mode
    bool asLink;            // quote.txt becomes a link to real.txt
  } cases[] = {
      {"the configuration", kConfig, false},
      {"a link to the quote", "quote.txt", true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), kMessage);
    ASSERT_EQ(RunIn(dir, {"msg.txt", "quote.txt"}, "y1").exitCode, 0);
    const std::string quote = ReadFileBytes(dir.At("quote.txt"));
    if (c.asLink) {
      ASSERT_EQ(::rename(dir.At("quote.txt").c_str(), dir.At("real.txt").c_str()), 0);
      ASSERT_EQ(::symlink("real.txt", dir.At("quote.txt").c_str()), 0);
    } else {
      WriteFileBytes(dir.At(c.quotePath), quote);
    }
    EXPECT_EQ(RunIn(dir, {c.quotePath, "/C"}).exitCode, 0) << c.name;
    EXPECT_TRUE(PathExists(dir.At(c.quotePath))) << c.name;
    if (c.asLink) {
      EXPECT_EQ(ReadFileBytes(dir.At("real.txt")), quote) << c.name;
    }
    EXPECT_FALSE(PathExists(dir.At(kRecord))) << c.name;  // a record is used once, as ever
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// A CITEMAKR.CFG link planted by another user who can write the node
// folder. The tests run as root and plant it as nobody; elsewhere (not
// root, or nobody cannot reach the scratch folder) they skip and say why.

namespace {

constexpr uid_t kOtherUser = 65534;  // nobody, as BecomeAnotherUser becomes
constexpr gid_t kOtherGroup = 65534;
const std::string kPasswd = "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n";

// Runs what in a child become nobody: "" when it did it, else why it
// could not (the test then skips, or fails when what itself failed).
std::string AsOtherUser(const std::string& folder, const std::function<bool()>& what) {
  if (geteuid() != 0) return "not run as root: cannot become another user to plant a link";
  pid_t child = fork();
  if (child == 0) {
    if (!BecomeAnotherUser()) _exit(2);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) _exit(3);
    _exit(what() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return "fork failed";
  switch (WEXITSTATUS(status)) {
    case 0: return "";
    case 2: return "cannot become nobody (uid 65534) here";
    case 3: return "nobody cannot reach " + folder + " (set TMPDIR to a folder others can reach)";
    default: return "failed";  // what failed: not a reason to skip
  }
}

// Plants with what as the other user in folder: the test skips with the
// reason when it cannot become that user there, and fails when what
// failed. The caller returns when the test skips or has failed.
void PlantAsOtherUser(const std::string& folder, const std::function<bool()>& what) {
  std::string why = AsOtherUser(folder, what);
  if (why == "failed") {
    ADD_FAILURE() << "the other user could not plant it in " << folder;
  } else if (!why.empty()) {
    GTEST_SKIP() << why;
  }
}

// A folder others may write in, as a node folder shared with the BBS's
// other accounts is; owned by owner.
void MakeSharedFolder(const std::string& path, uid_t owner = 0, mode_t mode = 0777) {
  if (!PathExists(path)) {
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
  }
  ASSERT_EQ(::chown(path.c_str(), owner, owner == 0 ? 0 : kOtherGroup), 0);
  ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

std::string LinkAt(const std::string& path) {
  std::error_code error;
  return std::filesystem::read_symlink(path, error).string();
}

// Names in folder that begin with prefix: the new files a run makes are
// "NAME." and six letters.
std::vector<std::string> NamesBeginningWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) found.push_back(name);
  }
  return found;
}

// Runs citemakr from cwd with args and keys, as the running user (root).
RunResult RunFrom(const std::string& cwd, std::vector<std::string> args, std::string keys = "") {
  RunOptions options;
  options.args = std::move(args);
  options.keys = std::move(keys);
  options.workDir = cwd;
  return RunCiteMaker(options);
}

bool EndsWithAccessDenied(const std::string& output) {
  const std::string tail = "Runtime error 005 at 0003:0001.\r\n";
  return output.size() >= tail.size() && output.compare(output.size() - tail.size(), tail.size(), tail) == 0;
}

// Every case gives folders, files or links to another user, which only
// root can do.
class LinkAcrossOwnersTest : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "not run as root: cannot give folders, files and links to another user";
  }
};

// The case: another user who can write the node folder links
// CITEMAKR.CFG to a file of root's; the sysop saves colors as root, or a
// quote or --check-config reads it. Every way in ends with run-time error
// 5 and changes nothing: the file, the link, no new file left.
TEST_F(LinkAcrossOwnersTest, ALinkPlantedByAnotherUserIsNotFollowed) {
  TempDir top;
  const std::string node = top.At("node");
  const std::string etc = top.At("etc");
  MakeSharedFolder(top.path, 0, 0755);
  MakeSharedFolder(node);
  MakeSharedFolder(etc, 0, 0755);
  WriteFileBytes(top.At("etc/passwd"), kPasswd);
  WriteFileBytes(top.At("msg.txt"), kMessage);
  const std::string victim = top.At("etc/passwd");
  const std::string link = node + "/" + kConfig;
  PlantAsOtherUser(node, [&] { return ::symlink(victim.c_str(), link.c_str()) == 0; });
  if (IsSkipped() || HasFailure()) return;
  struct stat planted {};
  ASSERT_EQ(::lstat(link.c_str(), &planted), 0);
  ASSERT_EQ(planted.st_uid, kOtherUser);

  struct Way {
    const char* name;
    std::string cwd;
    std::vector<std::string> args;
    const char* keys;
  } ways[] = {
      {"setup saves", node, {"/S"}, "1S"},
      {"setup saves through --config", top.path, {"--config=" + link, "/S"}, "1S"},
      {"a quote reads", node, {"../msg.txt", "quote.txt"}, "y1"},
      {"a quote reads through --config", top.path, {"--config=" + link, "msg.txt", "quote.txt"}, "y1"},
      {"--check-config reads", top.path, {"--config=" + link, "--check-config"}, ""},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    RunResult r = RunFrom(way.cwd, way.args, way.keys);
    EXPECT_EQ(r.exitCode, 5);
    if (way.args.back() != "--check-config") {
      EXPECT_TRUE(EndsWithAccessDenied(r.output)) << r.output;
    }
    EXPECT_EQ(r.output.find("root:x"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(victim), kPasswd);
    EXPECT_EQ(LinkAt(link), victim);
    EXPECT_TRUE(NamesBeginningWith(etc, "passwd.").empty());
    EXPECT_TRUE(NamesBeginningWith(node, "CITEMAKR.CFG.").empty());
    EXPECT_FALSE(PathExists(way.cwd + "/quote.txt"));
    EXPECT_FALSE(PathExists(way.cwd + "/" + kRecord));
  }
}

// Every link of a chain is checked: the sysop's own link leads to a link
// that another user planted.
TEST_F(LinkAcrossOwnersTest, EveryLinkOfAChainIsChecked) {
  TempDir top;
  const std::string shared = top.At("shared");
  MakeSharedFolder(top.path, 0, 0755);
  MakeSharedFolder(shared);
  WriteFileBytes(top.At("secret"), kPasswd);
  const std::string victim = top.At("secret");
  const std::string planted = shared + "/" + kConfig;
  PlantAsOtherUser(shared, [&] { return ::symlink(victim.c_str(), planted.c_str()) == 0; });
  if (IsSkipped() || HasFailure()) return;
  ASSERT_EQ(::symlink("shared/CITEMAKR.CFG", top.At(kConfig).c_str()), 0);  // the sysop's own
  RunResult r = RunFrom(top.path, {"--check-config"});
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(r.output.find("root:x"), std::string::npos);
  r = RunFrom(top.path, {"/S"}, "1S");
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(ReadFileBytes(victim), kPasswd);
}

// What stays allowed: a link of the folder's owner (the sysop who set up
// the node links the shared configuration), to a file of root's or of the
// link's owner; a link of the running user's own.
TEST_F(LinkAcrossOwnersTest, LinksOfTheFolderOwnerOrTheRunningUserAreFollowed) {
  TempDir top;
  const std::string node = top.At("node");
  const std::string shared = top.At("shared");
  MakeSharedFolder(top.path, 0, 0755);
  MakeSharedFolder(node, kOtherUser, 0755);  // nobody's node folder
  MakeSharedFolder(shared, 0, 0755);
  WriteFileBytes(top.At("shared/CITEMAKR.CFG"), "4701 the shared one\r\n");
  WriteFileBytes(node + "/own.cfg", "4701 nobody's own\r\n");
  ASSERT_EQ(::chown((node + "/own.cfg").c_str(), kOtherUser, kOtherGroup), 0);
  const std::string toShared = node + "/CITEMAKR.CFG";
  const std::string toOwn = node + "/to-own.cfg";
  PlantAsOtherUser(node, [&] {
    return ::symlink((shared + "/CITEMAKR.CFG").c_str(), toShared.c_str()) == 0 &&
           ::symlink("own.cfg", toOwn.c_str()) == 0;
  });
  if (IsSkipped() || HasFailure()) return;

  RunResult r = RunFrom(node, {"/S"}, "1S");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ReadFileBytes(top.At("shared/CITEMAKR.CFG")), "5701 the shared one\r\n");
  EXPECT_EQ(LinkAt(toShared), shared + "/CITEMAKR.CFG");
  r = RunFrom(node, {"--config=to-own.cfg", "/S"}, "1S");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ReadFileBytes(node + "/own.cfg"), "5701 nobody's own\r\n");

  // Root's own link, to a file of root's, in a folder others write.
  MakeSharedFolder(top.At("open"));
  WriteFileBytes(top.At("open/real.cfg"), "4701\r\n");
  ASSERT_EQ(::symlink("real.cfg", top.At("open/CITEMAKR.CFG").c_str()), 0);
  r = RunFrom(top.At("open"), {"/S"}, "1S");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ReadFileBytes(top.At("open/real.cfg")), "5701\r\n");
}

// Run as root, a link is followed only to a file of root's or of the
// link's owner, even in the link owner's own folder.
TEST_F(LinkAcrossOwnersTest, AsRootALinkLeadsOnlyToAFileOfRootOrOfTheLinkOwner) {
  TempDir top;
  const std::string node = top.At("node");
  MakeSharedFolder(top.path, 0, 0755);
  MakeSharedFolder(node, kOtherUser, 0755);
  WriteFileBytes(top.At("daemons.cfg"), "4701 daemon's\r\n");
  ASSERT_EQ(::chown(top.At("daemons.cfg").c_str(), 1, 1), 0);  // another user's file
  const std::string link = node + "/CITEMAKR.CFG";
  PlantAsOtherUser(node, [&] { return ::symlink(top.At("daemons.cfg").c_str(), link.c_str()) == 0; });
  if (IsSkipped() || HasFailure()) return;
  RunResult r = RunFrom(node, {"/S"}, "1S");
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(ReadFileBytes(top.At("daemons.cfg")), "4701 daemon's\r\n");
}

}  // namespace
