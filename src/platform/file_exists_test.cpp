/*
 * Tries FileExists on real files, links and directories in a temporary directory, and on names
 * that cannot be a file.
 */
#include "platform/file_exists.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/run_program.h"

namespace {

TEST(FileExistsTest, OnlyRegularFilesCount) {
  TempDir temp;
  const std::string& dir = temp.path;
  WriteFileBytes(dir + "/plain", "x");
  WriteFileBytes(dir + "/readonly", "x");
  // Being there is enough: the mode bits play no part in the answer.
  chmod((dir + "/readonly").c_str(), 0444);
  mkdir((dir + "/sub").c_str(), 0755);
  ASSERT_EQ(symlink((dir + "/plain").c_str(), (dir + "/link").c_str()), 0);
  EXPECT_TRUE(FileExists(dir + "/plain"));
  EXPECT_TRUE(FileExists(dir + "/readonly"));
  // The link counts because what it points to is a regular file.
  EXPECT_TRUE(FileExists(dir + "/link"));
  EXPECT_FALSE(FileExists(dir + "/sub"));
  EXPECT_FALSE(FileExists(dir + "/missing"));
  EXPECT_FALSE(FileExists(dir + "/missing/deeper"));
  EXPECT_FALSE(FileExists(""));
  // The length is given because a plain literal would be cut at the NUL.
  EXPECT_FALSE(FileExists(std::string_view("plain\0x", 7)));
  EXPECT_FALSE(FileExists("/dev/null"));
}

}  // namespace
