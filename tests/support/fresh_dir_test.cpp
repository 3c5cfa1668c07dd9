/*
 * Moves each test into a new temporary directory, then back to where it came from before deleting
 * that directory.
 */
#include "support/fresh_dir_test.h"

#include <unistd.h>

#include <filesystem>

#include "support/run_program.h"

void InFreshDirTest::SetUp() {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  previousDir_ = std::filesystem::current_path().string();
  dir_ = MakeTempDir();
  ASSERT_FALSE(dir_.empty());
  ASSERT_EQ(chdir(dir_.c_str()), 0);
}

void InFreshDirTest::TearDown() {
  ASSERT_EQ(chdir(previousDir_.c_str()), 0);
  // With an error code, a failed removal does not throw.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}
