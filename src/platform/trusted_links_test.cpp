#include "platform/trusted_links.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/run_program.h"

namespace {

constexpr uid_t kOther = 65534;  // nobody
constexpr uid_t kThird = 1;      // daemon

struct Walk {
  int error = -1;
  PathEnd end;
};

Walk FollowIn(const TempDir& dir, const std::string& name, int maxLinks = kKernelLinkLimit) {
  Walk walk;
  walk.error = FollowTrustedLinks(dir.At(name), maxLinks, walk.end);
  return walk;
}

// The name walk ended at, checked to be in the folder expected.
void ExpectEndsAt(const Walk& walk, const std::string& folder, const std::string& name) {
  ASSERT_EQ(walk.error, 0);
  ASSERT_GE(walk.end.folderFd, 0);
  EXPECT_EQ(walk.end.name, name);
  struct stat opened {};
  struct stat expected {};
  ASSERT_EQ(::fstat(walk.end.folderFd, &opened), 0);
  ASSERT_EQ(::stat(folder.c_str(), &expected), 0);
  EXPECT_TRUE(opened.st_dev == expected.st_dev && opened.st_ino == expected.st_ino) << folder;
  ::close(walk.end.folderFd);
}

TEST(TrustedLinksTest, AFileOrNoFileIsTheEnd) {
  TempDir dir;
  WriteFileBytes(dir.At("file"), "x");
  Walk walk = FollowIn(dir, "file");
  EXPECT_TRUE(walk.end.exists);
  EXPECT_TRUE(S_ISREG(walk.end.info.st_mode));
  EXPECT_EQ(walk.end.linksFollowed, 0);
  ExpectEndsAt(walk, dir.path, "file");
  walk = FollowIn(dir, "none");
  EXPECT_FALSE(walk.end.exists);
  ExpectEndsAt(walk, dir.path, "none");
  ASSERT_EQ(::mkdir(dir.At("sub").c_str(), 0755), 0);
  EXPECT_EQ(FollowIn(dir, "sub/").error, EISDIR);
  EXPECT_EQ(FollowIn(dir, "sub/..").error, EISDIR);
  EXPECT_EQ(FollowIn(dir, "file/").error, ENOTDIR);
}

TEST(TrustedLinksTest, TheRunningUsersLinksAreFollowedToTheirEnd) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.At("sub").c_str(), 0755), 0);
  WriteFileBytes(dir.At("sub/real"), "x");
  ASSERT_EQ(::symlink("sub/real", dir.At("one").c_str()), 0);
  ASSERT_EQ(::symlink("one", dir.At("two").c_str()), 0);
  ASSERT_EQ(::symlink((dir.path + "/two").c_str(), dir.At("sub/three").c_str()), 0);
  Walk walk = FollowIn(dir, "sub/three");
  EXPECT_TRUE(walk.end.exists);
  EXPECT_EQ(walk.end.linksFollowed, 3);
  ExpectEndsAt(walk, dir.At("sub"), "real");
  // At most maxLinks: the next link is the end, as it is.
  walk = FollowIn(dir, "two", 1);
  EXPECT_TRUE(walk.end.exists && S_ISLNK(walk.end.info.st_mode));
  ExpectEndsAt(walk, dir.path, "one");
  // A dangling link ends where its file would be; one into no folder, nowhere.
  ASSERT_EQ(::symlink("sub/new", dir.At("dangling").c_str()), 0);
  walk = FollowIn(dir, "dangling");
  EXPECT_FALSE(walk.end.exists);
  ExpectEndsAt(walk, dir.At("sub"), "new");
  ASSERT_EQ(::symlink("gone/new", dir.At("nowhere").c_str()), 0);
  walk = FollowIn(dir, "nowhere");
  EXPECT_EQ(walk.error, 0);
  EXPECT_FALSE(walk.end.exists);
  EXPECT_EQ(walk.end.folderFd, -1);
  // A loop ends after the kernel's limit, at a link.
  ASSERT_EQ(::symlink("loop-b", dir.At("loop-a").c_str()), 0);
  ASSERT_EQ(::symlink("loop-a", dir.At("loop-b").c_str()), 0);
  walk = FollowIn(dir, "loop-a");
  EXPECT_EQ(walk.end.linksFollowed, kKernelLinkLimit);
  EXPECT_TRUE(S_ISLNK(walk.end.info.st_mode));
  ExpectEndsAt(walk, dir.path, "loop-a");
}

// Root can give a link to another user (lchown) as a planted one is.
class TrustedLinksAsRootTest : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "not root: links cannot be given to another user";
  }
  void Link(const std::string& target, const std::string& path, uid_t owner) {
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0);
  }
};

TEST_F(TrustedLinksAsRootTest, AnotherUsersLinkInAFolderNotTheirsIsRefused) {
  TempDir dir;
  WriteFileBytes(dir.At("passwd"), "root:x:0:0\n");
  Link("passwd", dir.At("planted"), kOther);
  EXPECT_EQ(FollowIn(dir, "planted").error, EACCES);
  // The folder's owner's link is followed, to root's file or the owner's.
  ASSERT_EQ(::chown(dir.path.c_str(), kOther, kOther), 0);
  Walk walk = FollowIn(dir, "planted");
  EXPECT_TRUE(walk.end.exists);
  ExpectEndsAt(walk, dir.path, "passwd");
  ASSERT_EQ(::chown(dir.At("passwd").c_str(), kOther, kOther), 0);
  ExpectEndsAt(FollowIn(dir, "planted"), dir.path, "passwd");
  // Not to a third user's, run as root.
  ASSERT_EQ(::chown(dir.At("passwd").c_str(), kThird, kThird), 0);
  EXPECT_EQ(FollowIn(dir, "planted").error, EACCES);
}

TEST_F(TrustedLinksAsRootTest, RootsOwnLinkLeadsOnlyToRootsFiles) {
  TempDir dir;
  WriteFileBytes(dir.At("theirs"), "x");
  ASSERT_EQ(::chown(dir.At("theirs").c_str(), kOther, kOther), 0);
  Link("theirs", dir.At("mine"), 0);
  EXPECT_EQ(FollowIn(dir, "mine").error, EACCES);
  // A dangling one leads to no one's file: where a new file would be.
  Link("new", dir.At("to-new"), 0);
  Walk walk = FollowIn(dir, "to-new");
  EXPECT_FALSE(walk.end.exists);
  ExpectEndsAt(walk, dir.path, "new");
}

TEST_F(TrustedLinksAsRootTest, EveryLinkOfAChainIsChecked) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.At("shared").c_str(), 0777), 0);
  WriteFileBytes(dir.At("secret"), "x");
  Link("../secret", dir.At("shared/planted"), kOther);  // in root's folder that others write
  Link("shared/planted", dir.At("mine"), 0);
  EXPECT_EQ(FollowIn(dir, "mine").error, EACCES);
  // Following only the first link, as setup does, the second is still
  // what the first leads to: a file of neither root's nor its owner's.
  EXPECT_EQ(FollowIn(dir, "mine", 1).error, EACCES);
  // Root's link may lead to a link of another user's only when root's own
  // rule allows it: here the second link is nobody's, not root's.
  ASSERT_EQ(::chown(dir.At("shared").c_str(), kOther, kOther), 0);
  EXPECT_EQ(FollowIn(dir, "mine").error, EACCES);
}

}  // namespace
