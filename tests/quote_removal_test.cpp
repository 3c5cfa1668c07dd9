// A quote counts as finished once QUOTES.CRC is written and closed. A
// quote job that fails before that leaves neither file behind, so that a
// truncated quote is never handed to the editor; the run-time error is
// reported as before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "support/run_program.h"

namespace {

constexpr char kRecord[] = "QUOTES.CRC";

std::string LongMessage(int bodyLines) {
  std::string message = "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\n";
  for (int i = 1; i <= bodyLines; ++i) {
    message += "Line " + std::to_string(i) + " of a long message that needs more than one screen.\r\n";
  }
  return message;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

RunResult QuoteIn(const std::string& workDir, const std::string& messagePath, long fileSizeLimit = -1) {
  RunOptions options;
  options.args = {messagePath, "quote.txt"};
  options.keys = "y1";
  options.workDir = workDir;
  options.fileSizeLimit = fileSizeLimit;
  return RunCiteMaker(options);
}

// Under a file-size limit the write fails with EFBIG instead of the
// signal killing the run before it can clean up.
TEST(QuoteRemovalTest, FileSizeLimitIsAWriteErrorAndLeavesNoQuote) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), LongMessage(3000));
  RunResult r = QuoteIn(dir.path, "msg.txt", 16 * 1024);
  EXPECT_EQ(r.exitCode, 101);
  EXPECT_TRUE(EndsWith(r.output, "Runtime error 101 at 0005:0004.\r\n")) << cp437::ToUtf8(r.output);
  EXPECT_FALSE(PathExists(dir.At("quote.txt")));
  EXPECT_FALSE(PathExists(dir.At(kRecord)));
}

// A small tmpfs of its own, mounted in a mount namespace of this test
// process (the runs it starts share it); empty when that is not allowed.
std::string MountSmallFileSystem(const TempDir& dir, const char* size, std::string& why) {
  std::string mountPoint = dir.At("small");
  if (::mkdir(mountPoint.c_str(), 0755) != 0) {
    why = "cannot make the mount point";
    return "";
  }
  if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    why = std::string("no mount namespace here: ") + std::strerror(errno);
    return "";
  }
  std::string options = std::string("size=") + size;
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    why = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    return "";
  }
  return mountPoint;
}

// Fills the file system at path until only keepBytes (rounded to whole
// blocks) are free.
bool FillUpTo(const std::string& path, std::size_t keepBytes) {
  std::string filler = path + "/filler";
  int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const std::string block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  struct statvfs info {};
  if (fstatvfs(fd, &info) != 0) return false;
  off_t size = lseek(fd, 0, SEEK_END);
  off_t keep = static_cast<off_t>((keepBytes + info.f_bsize - 1) / info.f_bsize * info.f_bsize);
  bool ok = ftruncate(fd, size > keep ? size - keep : 0) == 0;
  return ::close(fd) == 0 && ok;
}

TEST(QuoteRemovalTest, FullFileSystemLeavesNoQuoteAndNoRecord) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), LongMessage(3000));
  std::string why;
  std::string small = MountSmallFileSystem(dir, "64k", why);
  if (small.empty()) GTEST_SKIP() << why << "; the file seam's tests cover the same path";
  RunResult r = QuoteIn(small, dir.At("msg.txt"));
  EXPECT_EQ(r.exitCode, 101);
  EXPECT_TRUE(EndsWith(r.output, "Runtime error 101 at 0005:0004.\r\n")) << cp437::ToUtf8(r.output);
  EXPECT_FALSE(PathExists(small + "/quote.txt"));
  EXPECT_FALSE(PathExists(small + "/" + kRecord));
  umount2(small.c_str(), MNT_DETACH);
}

// The quote fits, its record does not: the quote goes too.
TEST(QuoteRemovalTest, RecordOnAFullFileSystemTakesTheQuoteWithIt) {
  TempDir reference;
  const std::string message = LongMessage(20);
  WriteFileBytes(reference.At("msg.txt"), message);
  ASSERT_EQ(QuoteIn(reference.path, "msg.txt").exitCode, 0);
  const std::size_t quoteSize = ReadFileBytes(reference.At("quote.txt")).size();

  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), message);
  std::string why;
  std::string small = MountSmallFileSystem(dir, "1m", why);
  if (small.empty()) GTEST_SKIP() << why << "; the file seam's tests cover the same path";
  ASSERT_TRUE(FillUpTo(small, quoteSize));
  RunResult r = QuoteIn(small, dir.At("msg.txt"));
  EXPECT_EQ(r.exitCode, 101);
  EXPECT_TRUE(EndsWith(r.output, "Runtime error 101 at 0006:0004.\r\n")) << cp437::ToUtf8(r.output);
  EXPECT_FALSE(PathExists(small + "/quote.txt"));
  EXPECT_FALSE(PathExists(small + "/" + kRecord));
  umount2(small.c_str(), MNT_DETACH);
}

}  // namespace
