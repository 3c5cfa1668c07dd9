// ESC at Preview's "More follows" stops the quote where it is: the rest of
// the message is not read before the menu comes back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/cp437.h"
#include "support/run_program.h"

namespace {

constexpr char kEsc[] = "\x1b";

// The message is a FIFO whose writer stays open after many screenfuls of
// lines: a job that read them all would then wait for ever, so only a
// preview that stops reading gets back to the menu (whose reopening of the
// message finds lines still waiting in the FIFO).
TEST(PreviewStopTest, EscAtTheFirstPageReturnsToTheMenuWithoutReadingOn) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.At("msg.txt").c_str(), 0644), 0);
  int writer = ::open(dir.At("msg.txt").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  constexpr int kFifoBytes = 1 << 20;
  ASSERT_GE(::fcntl(writer, F_SETPIPE_SZ, kFifoBytes), kFifoBytes);
  std::string message = "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\n";
  while (message.size() < kFifoBytes - 1000) message += "A line of a message that goes on and on.\r\n";
  ASSERT_EQ(::write(writer, message.data(), message.size()), static_cast<ssize_t>(message.size()));
  PtyResult r =
      RunCiteMakerOnPty({"msg.txt", "quote.txt"},
                        {{"y"}, {"p"}, {"1"}, {kEsc, 0, false, 300}, {kEsc, 0, false, 300}, {kEsc}}, dir.path, 5000);
  ::close(writer);
  std::string screen = cp437::ToUtf8(r.output);
  EXPECT_NE(screen.find("More follows"), std::string::npos);
  EXPECT_FALSE(r.timedOut) << "the preview went on reading the message";
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_LT(r.elapsedAfterLastStepMs, 3000);
  EXPECT_TRUE(r.modeRestored);
  EXPECT_FALSE(PathExists(dir.At("quote.txt")));
}

}  // namespace
