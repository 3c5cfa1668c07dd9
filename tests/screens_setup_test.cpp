// The color setup screen through the real binary: what S saves.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"

namespace {

struct SetupRun {
  std::string dir = MakeTempDir();
  RunResult result;
  std::string Config() const { return ReadFileBytes(dir + "/CITEMAKR.CFG"); }
};

SetupRun RunSetup(const std::string& keys, const std::string& existingConfig = "") {
  SetupRun run;
  if (!existingConfig.empty()) WriteFileBytes(run.dir + "/CITEMAKR.CFG", existingConfig);
  RunOptions options;
  options.args = {"/s"};
  options.keys = keys;
  options.workDir = run.dir;
  run.result = RunCiteMaker(options);
  return run;
}

TEST(ScreensSetupTest, SaveWritesTheFourDigits) {
  struct Case {
    const char* keys;
    const char* saved;
  };
  const Case cases[] = {
      {"S", "4701"},
      {"s", "4701"},
      {"12S", "5001"},
      {"2222222234s", "4712"},
      {"1111d S", "4701"},
  };
  for (const Case& c : cases) {
    SetupRun run = RunSetup(c.keys);
    EXPECT_EQ(run.result.exitCode, 0) << c.keys;
    EXPECT_EQ(run.Config(), c.saved) << c.keys;
    EXPECT_EQ(run.result.output.substr(run.result.output.size() - 4), "\x1b[2J") << c.keys;
  }
}

TEST(ScreensSetupTest, SaveKeepsTheCustomStyles) {
  std::string config = ReadFileBytes(TestDataPath("quote/custom.cfg"));
  ASSERT_GT(config.size(), 4u);
  SetupRun run = RunSetup("1S", config);
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_EQ(run.Config(), "5" + config.substr(1));
}

TEST(ScreensSetupTest, AbortSavesNothing) {
  for (const char* keys : {"123a", "123A", "123\x1b"}) {
    SetupRun fresh = RunSetup(keys);
    EXPECT_EQ(fresh.result.exitCode, 0) << keys;
    EXPECT_FALSE(PathExists(fresh.dir + "/CITEMAKR.CFG")) << keys;
    SetupRun existing = RunSetup(keys, "0123\r\n");
    EXPECT_EQ(existing.Config(), "0123\r\n") << keys;
  }
}

TEST(ScreensSetupTest, CtrlCEndsWithoutSavingOrClearing) {
  SetupRun run = RunSetup("12\x03S");
  EXPECT_EQ(run.result.exitCode, 255);
  EXPECT_FALSE(PathExists(run.dir + "/CITEMAKR.CFG"));
  EXPECT_NE(run.result.output.substr(run.result.output.size() - 4), "\x1b[2J");
}

}  // namespace
