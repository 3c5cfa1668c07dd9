// The floor of a quote run: reads the message as the quote run does (64
// KiB reads) and writes as many bytes as the quote holds, in 256 KiB
// blocks, into a new file, doing nothing else. A quote run cannot take
// less than the kernel work this does.
//
//   floor_copy MESSAGE OUTPUT OUTPUT_BYTES
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kReadBytes = 64 * 1024;
constexpr std::size_t kWriteBytes = 256 * 1024;

char readBlock[kReadBytes];
char writeBlock[kWriteBytes];

bool WriteBlock(int fd, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    ssize_t n = ::write(fd, writeBlock + done, size - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 1;
  int in = ::open(argv[1], O_RDONLY);
  int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  struct stat info {};
  if (in < 0 || out < 0 || ::fstat(in, &info) != 0) return 1;
  std::memset(writeBlock, 'x', sizeof writeBlock);
  double outPerIn = info.st_size > 0 ? std::strtod(argv[3], nullptr) / static_cast<double>(info.st_size) : 0;
  std::size_t owed = 0;
  double readSoFar = 0;
  std::size_t written = 0;
  for (ssize_t n; (n = ::read(in, readBlock, kReadBytes)) > 0;) {
    // The output keeps pace with the input, as a quote's does.
    readSoFar += static_cast<double>(n);
    owed = static_cast<std::size_t>(readSoFar * outPerIn) - written;
    for (; owed >= kWriteBytes; owed -= kWriteBytes, written += kWriteBytes) {
      if (!WriteBlock(out, kWriteBytes)) return 1;
    }
  }
  std::size_t total = std::strtoull(argv[3], nullptr, 10);
  for (; written < total; written += kWriteBytes) {
    if (!WriteBlock(out, total - written < kWriteBytes ? total - written : kWriteBytes)) return 1;
  }
  return ::close(in) == 0 && ::close(out) == 0 ? 0 : 1;
}
