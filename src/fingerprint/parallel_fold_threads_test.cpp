// The fingerprint folded on threads is the one folded in one pass, for
// every size around the parts' edges; a failed read still ends the run
// with its run-time error.
#include "fingerprint/parallel_fold.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "fingerprint/crc32.h"
#include "fingerprint/fingerprint.h"
#include "platform/failing_file_system.h"
#include "platform/file_system.h"
#include "support/fresh_dir_test.h"
#include "support/random_bytes.h"
#include "support/run_program.h"

namespace {

class ParallelFold : public InFreshDirTest {};

TEST_F(ParallelFold, GivesTheSingleFoldForEverySizeAndPart) {
  const std::string bytes = RandomBytes(100000, 23);
  for (std::size_t size : {0, 1, 999, 1000, 1001, 7000, 99999, 100000}) {
    for (std::size_t part : {std::size_t{1}, std::size_t{1000}, std::size_t{4096}}) {
      if (part == 1 && size > 1001) continue;  // a task a byte: slow, and the cuts are the same
      for (int threads : {2, 4, 7}) {
        WriteFileBytes("quote.txt", bytes.substr(0, size));
        int fd = open("quote.txt", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::uint32_t crc = 1;
        ASSERT_TRUE(FoldFileInParallel(fd, {threads, part}, crc));
        close(fd);
        EXPECT_EQ(crc, UpdateCrcBlock(0, bytes.substr(0, size)))
            << size << " bytes in parts of " << part << " on " << threads << " threads";
      }
    }
  }
}

TEST_F(ParallelFold, OnlyALargeRegularFileTakesThreads) {
  const std::size_t enough = static_cast<std::size_t>(kChunksForThreads) * kThreadChunkBytes;
  WriteFileBytes("large", std::string(enough, 'q'));
  WriteFileBytes("small", std::string(enough - 1, 'q'));
  struct Case {
    const char* path;
    int threads;
    bool wanted;
  } cases[] = {{"large", 4, true}, {"large", 1, false}, {"small", 4, false}, {"/dev/zero", 4, false}};
  for (const Case& c : cases) {
    int fd = open(c.path, O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(FileWantsThreads(fd, {c.threads}), c.wanted) << c.path << " on " << c.threads;
    close(fd);
  }
  // And the whole fingerprint of the large one is the same either way.
  EXPECT_EQ(FingerprintFile("large", FingerprintOpen::kReadOnly, {4}),
            FingerprintFile("large", FingerprintOpen::kReadOnly, {1}));
}

void FingerprintWithFailedRead(int nth) {
  static FailingFileSystem failing;
  failing.failures = {{FileCall::kRead, "quote.txt", nth, EIO}};
  UseFileSystem(&failing);
  int fd = Files().Open("quote.txt", O_RDONLY | O_CLOEXEC, 0);
  std::uint32_t crc = 0;
  if (fd >= 0) FoldFileInParallel(fd, {4}, crc);
  _exit(0);
}

TEST_F(ParallelFold, AFailedReadEndsTheRunWithItsError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  WriteFileBytes("quote.txt", RandomBytes(kFoldPartBytes * 5 + 17, 5));
  for (int nth : {1, 2, 5}) {
    EXPECT_EXIT(FingerprintWithFailedRead(nth), testing::ExitedWithCode(100), "") << "read " << nth;
  }
}

}  // namespace
