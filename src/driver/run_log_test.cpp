// The log line on a file that takes only part of it.
#include "driver/run_log.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/failing_file_system.h"
#include "platform/file_system.h"
#include "support/fresh_dir_test.h"
#include "support/run_program.h"

namespace {

class RunLogFileTest : public InFreshDirTest {
 protected:
  void TearDown() override {
    UseFileSystem(nullptr);
    InFreshDirTest::TearDown();
  }
};

// A disk that fills up in the middle of the line: no part of it stays,
// or the next run's line would be glued to it.
TEST_F(RunLogFileTest, PartOfALineIsTakenBack) {
  const std::string earlier = "2026-12-22T21:05:09+01:00\t4711\tquote\tmsg.txt q.txt\t0\tquote written\n";
  const std::string line = "2026-12-22T21:06:00+01:00\t4712\tcheck\tq.txt /C\t0\tquote deleted (unchanged)\n";
  struct Case {
    const char* label;
    std::size_t shortWrites;  // 0: whole writes
    FileFailure failure;
    std::string after;
  } cases[] = {
      {"whole", 0, {}, earlier + line},
      {"one byte of it", 1, {}, earlier},
      {"all but its LF", line.size() - 1, {}, earlier},
      {"none of it", 0, {FileCall::kWrite, "run.log", 1, ENOSPC}, earlier},
      // Without knowing where the write ended, nothing is cut.
      {"its end unknown", 10, {FileCall::kLseek, "run.log", 1, EIO}, earlier + line.substr(0, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteFileBytes("run.log", earlier);
    FailingFileSystem files;
    files.shortWrites = c.shortWrites;
    if (c.failure.error != 0) files.failures = {c.failure};
    UseFileSystem(&files);
    WriteLogLine("run.log", line);
    UseFileSystem(nullptr);
    EXPECT_EQ(ReadFileBytes("run.log"), c.after);
  }
}

}  // namespace
