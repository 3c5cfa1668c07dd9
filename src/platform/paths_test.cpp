#include "platform/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/run_program.h"

namespace {

TEST(PathsTest, FolderAndName) {
  struct Case {
    std::string path, folder, name;
  } cases[] = {
      {"quote.txt", ".", "quote.txt"},
      {"sub/quote.txt", "sub", "quote.txt"},
      {"/quote.txt", "/", "quote.txt"},
      {"/a/b/c", "/a/b", "c"},
      {"sub/", "sub", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(NameOf(c.path), c.name) << c.path;
  }
}

// Links are followed to where a new file would be made, whether or not
// their target exists.
TEST(PathsTest, FollowLinksEndsWhereTheFileIsOrWouldBe) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.At("sub").c_str(), 0755), 0);
  WriteFileBytes(dir.At("real.txt"), "x");
  ASSERT_EQ(symlink("real.txt", dir.At("to-real").c_str()), 0);
  ASSERT_EQ(symlink("../missing.txt", dir.At("sub/dangling").c_str()), 0);
  ASSERT_EQ(symlink("sub/dangling", dir.At("chain").c_str()), 0);
  ASSERT_EQ(symlink("/nowhere/at/all", dir.At("absolute").c_str()), 0);
  ASSERT_EQ(symlink("loop-b", dir.At("loop-a").c_str()), 0);
  ASSERT_EQ(symlink("loop-a", dir.At("loop-b").c_str()), 0);
  struct Case {
    std::string path, leadsTo;
  } cases[] = {
      {dir.At("real.txt"), dir.At("real.txt")},
      {dir.At("to-real"), dir.At("real.txt")},
      {dir.At("sub/dangling"), dir.At("sub/../missing.txt")},
      {dir.At("chain"), dir.At("sub/../missing.txt")},
      {dir.At("absolute"), "/nowhere/at/all"},
      {dir.At("new.txt"), dir.At("new.txt")},
  };
  for (const Case& c : cases) EXPECT_EQ(FollowLinks(c.path), c.leadsTo) << c.path;
  // A loop ends after as many links as the kernel follows, on one of them.
  std::string looped = FollowLinks(dir.At("loop-a"));
  EXPECT_TRUE(looped == dir.At("loop-a") || looped == dir.At("loop-b")) << looped;
}

// Whether writing to one path writes to the file the other names: by the
// file itself where one exists, by folder and name where none does yet.
TEST(PathsTest, NamesSameFileSeesThroughSpellingsAndLinks) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.At("sub").c_str(), 0755), 0);
  WriteFileBytes(dir.At("q.txt"), "x");
  WriteFileBytes(dir.At("other.txt"), "x");
  ASSERT_EQ(link(dir.At("q.txt").c_str(), dir.At("hard.txt").c_str()), 0);
  ASSERT_EQ(symlink("q.txt", dir.At("to-q").c_str()), 0);
  ASSERT_EQ(symlink("new.txt", dir.At("to-new").c_str()), 0);
  struct Case {
    std::string a, b;
    bool same;
  } cases[] = {
      {dir.At("q.txt"), dir.At("q.txt"), true},
      {dir.At("q.txt"), dir.At("sub/../q.txt"), true},
      {dir.At("q.txt"), dir.At("hard.txt"), true},
      {dir.At("to-q"), dir.At("q.txt"), true},
      {dir.At("new.txt"), dir.At("sub/../new.txt"), true},
      {dir.At("to-new"), dir.At("new.txt"), true},
      {dir.At("q.txt"), dir.At("other.txt"), false},
      {dir.At("new.txt"), dir.At("sub/new.txt"), false},
      {dir.At("new.txt"), dir.At("newer.txt"), false},
      {dir.At("q.txt"), dir.At("sub/q.txt"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NamesSameFile(c.a, c.b), c.same) << c.a << " and " << c.b;
    EXPECT_EQ(NamesSameFile(c.b, c.a), c.same) << c.b << " and " << c.a;
  }
}

}  // namespace
