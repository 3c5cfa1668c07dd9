// The color setup screen through the real binary: what S saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

// Runs the setup screen with /s in a new directory, types keys into it and checks the exit code,
// the end of the output and what CITEMAKR.CFG then holds. RunSetup can put a configuration in
// place before the program starts, and Config reads the file back afterwards. The tests cover the
// ways out of the screen: S saves, A or Esc leaves without saving, and Ctrl-C ends the run with
// 255.
struct SetupRun {
  std::string dir = MakeTempDir();
  RunResult result;
  std::string Config() const { return ReadFileBytes(dir + "/CITEMAKR.CFG"); }
};

// An empty existingConfig means that no file is written, not an empty one. The extra options go
// before /s.
SetupRun RunSetup(const std::string& keys, const std::string& existingConfig = "",
                  const std::vector<std::string>& options_ = {}) {
  SetupRun run;
  if (!existingConfig.empty()) WriteFileBytes(run.dir + "/CITEMAKR.CFG", existingConfig);
  RunOptions options;
  options.args = options_;
  options.args.push_back("/s");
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
  // Keys 1 to 4 each raise one digit by one, and 7 goes round to 0: "12S" turns 4701 into 5001,
  // and eight presses of 2 bring the 7 back to 7. The d restores 4701, and the space changes
  // nothing.
  const Case cases[] = {
      {"S", "4701"}, {"s", "4701"}, {"12S", "5001"}, {"2222222234s", "4712"}, {"1111d S", "4701"},
  };
  for (const Case& c : cases) {
    SetupRun run = RunSetup(c.keys);
    EXPECT_EQ(run.result.exitCode, 0) << c.keys;
    EXPECT_EQ(run.Config(), c.saved) << c.keys;
    EXPECT_EQ(run.result.output.substr(run.result.output.size() - 4), "\x1b[2J") << c.keys;
  }
}

// The labels' arrows are code page 437 bytes 30 and 31, which a UTF-8
// terminal takes as control bytes rather than as the arrows.
TEST(ScreensSetupTest, ArrowsSuitTheScreensCharset) {
  struct Case {
    std::vector<std::string> options;
    std::string up;
    std::string down;
    std::string absent;  // none of these bytes may appear
  };
  // Both arrows start with the byte E2 in UTF-8, so its absence shows that neither was sent in
  // that form.
  const Case cases[] = {
      {{}, "\x1e", "\x1f", "\xe2"},
      {{"--screen-charset=cp437"}, "\x1e", "\x1f", "\xe2"},
      {{"--screen-charset=utf-8"}, "\u25b2", "\u25bc", "\x1e\x1f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.empty() ? "no option" : c.options[0]);
    SetupRun run = RunSetup("A", "", c.options);
    ASSERT_EQ(run.result.exitCode, 0);
    const std::string& out = run.result.output;
    auto count = [&out](const std::string& what) {
      int n = 0;
      for (std::size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count(c.up), 2);
    EXPECT_EQ(count(c.down), 2);
    // find_first_of takes the string as a set, so either byte of "\x1e\x1f" alone fails the test.
    EXPECT_EQ(out.find_first_of(c.absent), std::string::npos);
  }
}

TEST(ScreensSetupTest, SaveKeepsTheCustomStyles) {
  std::string config = ReadFileBytes(TestDataPath("quote/custom.cfg"));
  ASSERT_GT(config.size(), 4u);
  SetupRun run = RunSetup("1S", config);
  EXPECT_EQ(run.result.exitCode, 0);
  // Only the first digit may change, from 4 to 5; every byte after it stays as it was.
  EXPECT_EQ(run.Config(), "5" + config.substr(1));
}

// Three digits are changed before leaving, so there is something to throw away.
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
  // The S after Ctrl-C would save the colors if the program went on reading keys.
  SetupRun run = RunSetup("12\x03S");
  EXPECT_EQ(run.result.exitCode, 255);
  EXPECT_FALSE(PathExists(run.dir + "/CITEMAKR.CFG"));
  EXPECT_NE(run.result.output.substr(run.result.output.size() - 4), "\x1b[2J");
}

}  // namespace
