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

}  // namespace
