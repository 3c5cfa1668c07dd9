// The fingerprint read in parts on threads is the one folded in one pass,
// for every size around the parts' edges; a quote changed in any byte, or
// by one byte more or less, or while its parts are being read, is kept by
// check mode; a failed read still ends the run with its run-time error.
#include "fingerprint/parallel_fold.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fingerprint/check_mode.h"
#include "fingerprint/crc32.h"
#include "fingerprint/fingerprint.h"
#include "platform/failing_file_system.h"
#include "platform/file_system.h"
#include "support/fresh_dir_test.h"
#include "support/random_bytes.h"
#include "support/run_program.h"

namespace {

class ParallelFold : public InFreshDirTest {};

void AppendFileBytes(const std::string& path, const std::string& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
}

PartsFold FoldInParts(const std::string& path, const FoldThreads& threads, bool& inParts) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  PartsFold fold;
  inParts = fd >= 0 && FoldFileInParts(fd, threads, fold);
  if (fd >= 0) close(fd);
  return fold;
}

TEST_F(ParallelFold, GivesTheSingleFoldForEverySizeAndBlock) {
  const std::string bytes = RandomBytes(100000, 23);
  for (std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{1000}, std::size_t{4096}}) {
    for (std::size_t size :
         {block * 8, block * 8 + 1, block * 9 - 1, block * 29 + 3, std::size_t{99999}, std::size_t{100000}}) {
      if (size > bytes.size() || (block == 1 && size > 1001)) continue;  // a read a byte: slow, the same cuts
      WriteFileBytes("quote.txt", bytes.substr(0, size));
      for (int threads : {2, 3, 4, 7}) {
        for (std::size_t read : {block, 3 * block + 1, kFingerprintReadBytes}) {
          bool inParts = false;
          PartsFold fold = FoldInParts("quote.txt", {threads, block, read}, inParts);
          ASSERT_TRUE(inParts);
          EXPECT_TRUE(fold.steady);
          EXPECT_EQ(fold.crc, UpdateCrcBlock(0, bytes.substr(0, size)))
              << size << " bytes in blocks of " << block << ", reads of " << read << ", on " << threads << " threads";
        }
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
    bool inParts = false;
    FoldInParts(c.path, {c.threads}, inParts);
    EXPECT_EQ(inParts, c.wanted) << c.path << " on " << c.threads;
  }
  // And the whole fingerprint of the large one is the same either way.
  EXPECT_EQ(FingerprintFile("large", FingerprintOpen::kReadOnly, {4}),
            FingerprintFile("large", FingerprintOpen::kReadOnly, {1}));
}

// Check mode with parts of a few bytes: a quote that differs from the
// recorded one anywhere, above all where one part ends and the next
// begins, is kept; the unchanged one goes.
TEST_F(ParallelFold, CheckModeKeepsAQuoteChangedAtAnyPartsEdge) {
  const std::size_t block = 5;
  const int threads = 4;
  const std::string quote = RandomBytes(block * 41 + 2, 31);  // 42 blocks: parts of 11 blocks, the last shorter
  const std::size_t part = 11 * block;
  std::vector<std::size_t> where = {0, quote.size() / 2, quote.size() - 1};
  for (std::size_t edge = part; edge < quote.size(); edge += part) {
    for (std::size_t at : {edge - 1, edge, edge + 1}) where.push_back(at);
  }
  struct Case {
    std::string what;
    std::string bytes;
  };
  std::vector<Case> cases = {{"truncated by one byte", quote.substr(0, quote.size() - 1)},
                             {"one byte appended", quote + "x"}};
  for (std::size_t at : where) {
    std::string changed = quote;
    changed[at] = static_cast<char>(changed[at] ^ 0x20);
    cases.push_back({"byte " + std::to_string(at) + " changed", changed});
  }
  for (const Case& c : cases) {
    WriteFileBytes("quote.txt", c.bytes);
    WriteFileBytes("QUOTES.CRC", FormatHex8(UpdateCrcBlock(0, quote)));
    EXPECT_EQ(FingerprintFile("quote.txt", FingerprintOpen::kReadOnly, {threads, block, block}),
              FormatHex8(UpdateCrcBlock(0, c.bytes)))
        << c.what;
    RunCheckMode("quote.txt", "CITEMAKR.CFG", {threads, block, block});
    EXPECT_TRUE(PathExists("quote.txt")) << c.what << ": a changed quote was deleted";
    EXPECT_FALSE(PathExists("QUOTES.CRC"));
  }
  WriteFileBytes("quote.txt", quote);
  WriteFileBytes("QUOTES.CRC", FormatHex8(UpdateCrcBlock(0, quote)));
  RunCheckMode("quote.txt", "CITEMAKR.CFG", {threads, block, block});
  EXPECT_FALSE(PathExists("quote.txt")) << "the unchanged quote was kept";
}

// The real file system, but at the nth positional read the quote is
// changed first, as another program would change it just then.
class ChangingFileSystem final : public FileSystem {
 public:
  int nth = 0;
  std::function<void()> change;
  std::atomic<int> preads{0};

  int Open(const char* p, int f, mode_t m) override { return Real().Open(p, f, m); }
  ssize_t Read(int fd, void* b, std::size_t s) override { return Real().Read(fd, b, s); }
  ssize_t Pread(int fd, void* b, std::size_t s, off_t o) override {
    if (++preads == nth) change();
    return Real().Pread(fd, b, s, o);
  }
  ssize_t Write(int fd, const void* b, std::size_t s) override { return Real().Write(fd, b, s); }
  int Close(int fd) override { return Real().Close(fd); }
  int Unlink(const char* p) override { return Real().Unlink(p); }
  int Stat(const char* p, struct stat* i) override { return Real().Stat(p, i); }
  int Lstat(const char* p, struct stat* i) override { return Real().Lstat(p, i); }
  int Fstat(int fd, struct stat* i) override { return Real().Fstat(fd, i); }
  int Rename(const char* f, const char* t) override { return Real().Rename(f, t); }
  ssize_t Readlink(const char* p, char* b, std::size_t s) override { return Real().Readlink(p, b, s); }
  int Fchmod(int fd, mode_t m) override { return Real().Fchmod(fd, m); }
  int Fchown(int fd, uid_t o, gid_t g) override { return Real().Fchown(fd, o, g); }
  off_t Lseek(int fd, off_t o, int w) override { return Real().Lseek(fd, o, w); }
  int Ftruncate(int fd, off_t l) override { return Real().Ftruncate(fd, l); }
  int Fallocate(int fd, int m, off_t o, off_t l) override { return Real().Fallocate(fd, m, o, l); }
  int Fstatfs(int fd, struct statfs* i) override { return Real().Fstatfs(fd, i); }
  int Openat(int d, const char* p, int f, mode_t m) override { return Real().Openat(d, p, f, m); }
  int Fstatat(int d, const char* p, struct stat* i, int f) override { return Real().Fstatat(d, p, i, f); }
  int Renameat(int a, const char* f, int b, const char* t) override { return Real().Renameat(a, f, b, t); }
  int Unlinkat(int d, const char* p, int f) override { return Real().Unlinkat(d, p, f); }
  ssize_t Readlinkat(int d, const char* p, char* b, std::size_t s) override { return Real().Readlinkat(d, p, b, s); }
  DIR* Fdopendir(int fd) override { return Real().Fdopendir(fd); }
  struct dirent* Readdir(DIR* d) override {
    return Real().Readdir(d);
  }
  int Closedir(DIR* d) override { return Real().Closedir(d); }

 private:
  static FileSystem& Real() { return RealFileSystem(); }
};

// A change in the middle of the check, at the first, a middle and the
// last read and just before the look past the old end: every one keeps
// the quote, even one that leaves the bytes as they were recorded.
TEST_F(ParallelFold, AQuoteChangedWhileItsPartsAreReadIsKept) {
  const std::size_t block = 4096;
  const std::string quote = RandomBytes(block * 16, 37);  // 4 parts of 4 blocks: 16 reads, then the look
  struct Change {
    const char* what;
    void (*run)(const std::string& quote);
  } changes[] = {
      {"cut by one byte", [](const std::string& q) { ASSERT_EQ(truncate("quote.txt", q.size() - 1), 0); }},
      {"one byte appended", [](const std::string&) { AppendFileBytes("quote.txt", "x"); }},
      {"cut and put back",
       [](const std::string& q) {
         ASSERT_EQ(truncate("quote.txt", q.size() - 1), 0);
         AppendFileBytes("quote.txt", q.substr(q.size() - 1));
       }},
      {"a byte rewritten as it was",
       [](const std::string& q) {
         int fd = open("quote.txt", O_WRONLY | O_CLOEXEC);
         ASSERT_EQ(pwrite(fd, q.data(), 1, 0), 1);
         close(fd);
       }},
  };
  for (const Change& change : changes) {
    for (int nth : {1, 8, 16, 17}) {
      SCOPED_TRACE(std::string(change.what) + " at read " + std::to_string(nth));
      WriteFileBytes("quote.txt", quote);
      WriteFileBytes("QUOTES.CRC", FormatHex8(UpdateCrcBlock(0, quote)));
      // The change must fall in a later tick of the file system's clock
      // than the quote's writing, or its change time would not move.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ChangingFileSystem changing;
      changing.nth = nth;
      changing.change = [&] { change.run(quote); };
      UseFileSystem(&changing);
      RunCheckMode("quote.txt", "CITEMAKR.CFG", {4, block, block});
      UseFileSystem(nullptr);
      EXPECT_GE(changing.preads.load(), nth);
      EXPECT_TRUE(PathExists("quote.txt")) << "a quote changed during the check was deleted";
    }
  }
}

// A real race: another program cuts the quote by a byte and puts the byte
// back, again and again, while a check of many parts reads it. The bytes
// read are the recorded ones whenever a part gets them whole, so only the
// file's own change tells; the quote is left cut, and must be kept.
TEST_F(ParallelFold, AQuoteCutAndAppendedToDuringTheCheckIsNeverDeleted) {
  const std::string quote = RandomBytes(8 * 1024 * 1024, 41);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    WriteFileBytes("quote.txt", quote);
    WriteFileBytes("QUOTES.CRC", FormatHex8(UpdateCrcBlock(0, quote)));
    std::atomic<bool> checking{true};
    std::atomic<int> changes{0};
    std::thread other([&] {
      int fd = open("quote.txt", O_WRONLY | O_CLOEXEC);
      while (checking.load()) {
        if (ftruncate(fd, static_cast<off_t>(quote.size() - 1)) != 0) break;
        if (checking.load() && pwrite(fd, quote.data() + quote.size() - 1, 1, quote.size() - 1) != 1) break;
        ++changes;
      }
      close(fd);
    });
    while (changes.load() == 0) std::this_thread::yield();
    RunCheckMode("quote.txt", "CITEMAKR.CFG", {8, 1024, 1024});
    checking.store(false);
    other.join();
    EXPECT_TRUE(PathExists("quote.txt")) << "a quote changed during the check was deleted";
  }
}

void FingerprintWithFailedRead(FileCall call, int nth) {
  static FailingFileSystem failing;
  failing.failures = {{call, "quote.txt", nth, EIO}};
  UseFileSystem(&failing);
  FingerprintFile("quote.txt", FingerprintOpen::kReadOnly, {4, kThreadChunkBytes, kThreadChunkBytes});
  _exit(0);
}

TEST_F(ParallelFold, AFailedReadEndsTheRunWithItsError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // 20 blocks and a bit: parts of 6, 6, 6 and 3 blocks, read in as many
  // reads; the 22nd read is the look past the end.
  WriteFileBytes("quote.txt", RandomBytes(kThreadChunkBytes * 20 + 17, 5));
  struct Case {
    FileCall call;
    int nth;
  } cases[] = {{FileCall::kPread, 1}, {FileCall::kPread, 2}, {FileCall::kPread, 13}, {FileCall::kPread, 22}};
  for (const Case& c : cases) {
    EXPECT_EXIT(FingerprintWithFailedRead(c.call, c.nth), testing::ExitedWithCode(100), "")
        << FileCallName(c.call) << " " << c.nth;
  }
}

// A signal while the parts are read ends the run at once, with no worker
// left reading: far sooner than the whole check would have ended.
long long MsToFingerprintInParts(bool signalled, int& exitCode) {
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();  // no thread runs here now
  if (child == 0) {
    static FailingFileSystem failing;
    if (signalled) failing.signals = {{FileCall::kPread, "quote.txt", 3, SIGTERM}};
    UseFileSystem(&failing);
    ConsoleInit();
    FingerprintFile("quote.txt", FingerprintOpen::kReadOnly, {4, 512, 512});
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(ParallelFold, ASignalWhileThePartsAreReadEndsTheRun) {
  WriteFileBytes("quote.txt", RandomBytes(32 * 1024 * 1024, 6));
  int exitCode = -1;
  long long wholeMs = MsToFingerprintInParts(false, exitCode);
  ASSERT_EQ(exitCode, 0);
  long long signalledMs = MsToFingerprintInParts(true, exitCode);
  EXPECT_EQ(exitCode, 255);
  EXPECT_LT(signalledMs, std::max(wholeMs / 4, 1LL)) << "the whole check took " << wholeMs << " ms";
}

}  // namespace
