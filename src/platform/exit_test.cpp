// The exit path deletes what the run left unfinished, and nothing else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <new>
#include <string>

#include "platform/exit.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/output.h"
#include "support/run_program.h"

namespace {

// Creates path and registers it as unfinished; the writer stays open.
void CreateUnfinished(const std::string& path) {
  // Static, so the writer outlives this call and is still there when the program ends.
  static ByteWriter writer;
  ASSERT_EQ(CreateByteFile(path, FileRole::kQuote, writer), 0);
  WriteBytes(writer, "half a quote");
  // Ending the program does not flush a writer, so the bytes must reach the file now; the kept
  // file is compared byte for byte afterwards.
  FlushBytes(writer);
  RemoveUnlessFinished(path, writer.fd);
}

// Each way of ending runs in a child process, and the parent then looks at the disk. The quote and
// the record together fill both slots for unfinished files. The out-of-memory case calls the
// new-handler directly, which works only because ConsoleInit has installed it.
TEST(UnfinishedFileDeathTest, EveryEndBeforeItIsKeptDeletesIt) {
  struct Case {
    const char* name;
    void (*end)();
    int exitCode;
  } cases[] = {
      {"run-time error", [] { EndOnRuntimeError(101, FileRole::kQuote, FileOp::kWrite); }, 101},
      {"user break", [] { EndOnUserBreak(); }, 255},
      {"out of memory", [] { std::get_new_handler()(); }, 203},
      {"exit code 2", [] { EndProgram(2); }, 2},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string quote = dir.At("quote.txt");
    const std::string record = dir.At("QUOTES.CRC");
    EXPECT_EXIT(
        {
          std::string ignored;
          ConsoleCaptureBegin(&ignored);
          ConsoleInit();
          CreateUnfinished(quote);
          CreateUnfinished(record);
          c.end();
        },
        testing::ExitedWithCode(c.exitCode), "")
        << c.name;
    EXPECT_FALSE(PathExists(quote)) << c.name;
    EXPECT_FALSE(PathExists(record)) << c.name;
  }
}

// Covers three reasons not to delete: the file was released by KeepUnfinishedFiles, the name now
// belongs to another inode, or the path is no regular file and so was never registered. The
// replaced file's first inode stays open in the writer, so the new file cannot be given the same
// number.
TEST(UnfinishedFileDeathTest, KeptFilesAndOtherFilesStay) {
  TempDir dir;
  const std::string kept = dir.At("kept.txt");
  const std::string replaced = dir.At("replaced.txt");
  EXPECT_EXIT(
      {
        CreateUnfinished(kept);
        KeepUnfinishedFiles();
        CreateUnfinished(replaced);
        // Another file now has the name: it is not the one this run made.
        unlink(replaced.c_str());
        WriteFileBytes(replaced, "someone else's");
        ByteWriter device;
        if (CreateByteFile("/dev/null", FileRole::kQuote, device) != 0) _exit(9);
        RemoveUnlessFinished("/dev/null", device.fd);
        EndProgram(101);
      },
      testing::ExitedWithCode(101), "");
  // The exit code alone would not show a wrong deletion, so the contents are checked too.
  EXPECT_EQ(ReadFileBytes(kept), "half a quote");
  EXPECT_EQ(ReadFileBytes(replaced), "someone else's");
  EXPECT_TRUE(PathExists("/dev/null"));
}

}  // namespace
