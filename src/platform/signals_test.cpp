#include "platform/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/exit.h"

namespace {

// A pipe that nobody reads, filled to the brim: the next write blocks.
int FullPipe() {
  int fds[2];
  if (pipe(fds) != 0) _exit(3);
  fcntl(fds[1], F_SETFL, O_NONBLOCK);
  const std::string block(4096, 'x');
  while (write(fds[1], block.data(), block.size()) > 0) {
  }
  fcntl(fds[1], F_SETFL, 0);
  return fds[1];
}

// A signal that came just before a blocking write began must still wake
// that write: the handler keeps interrupting until the run has ended.
TEST(SignalDeathTest, AWriteBegunAfterTheSignalIsStillInterrupted) {
  EXPECT_EXIT(
      {
        InstallSignalHandlers();
        int fd = FullPipe();
        raise(SIGTERM);
        if (!SignalPending()) _exit(4);
        auto start = std::chrono::steady_clock::now();
        char byte = 'y';
        ssize_t n = write(fd, &byte, 1);
        bool woken = n < 0 && errno == EINTR;
        auto waited = std::chrono::steady_clock::now() - start;
        _exit(woken && waited < std::chrono::milliseconds(100) ? 0 : 5);
      },
      testing::ExitedWithCode(0), "");
}

TEST(SignalDeathTest, PipeAndFileSizeSignalsAreIgnored) {
  EXPECT_EXIT(
      {
        InstallSignalHandlers();
        raise(SIGPIPE);
        raise(SIGXFSZ);
        _exit(SignalPending() ? 6 : 0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
