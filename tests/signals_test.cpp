// Signals from a door runner or the system end the run at once wherever
// it is, a write blocked on a stalled line included: exit code 255, no
// quote left behind, the terminal's modes put back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "support/run_program.h"

namespace {

const std::string kMessage = "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nThanks for the tip.\r\nIt works now.\r\n";

struct EndingSignal {
  const char* name;
  int number;
};

const EndingSignal kEndingSignals[] = {
    {"SIGHUP", SIGHUP},   {"SIGINT", SIGINT},   {"SIGTERM", SIGTERM}, {"SIGQUIT", SIGQUIT},
    {"SIGUSR1", SIGUSR1}, {"SIGUSR2", SIGUSR2}, {"SIGALRM", SIGALRM},
};

void PrintTo(const EndingSignal& signal, std::ostream* out) { *out << signal.name; }

class EndingSignalTest : public testing::TestWithParam<EndingSignal> {};

TEST_P(EndingSignalTest, AtTheMenuEndsTheRunAndRestoresTheTerminal) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  PtyResult r = RunCiteMakerOnPty({"msg.txt", "quote.txt"}, {{"y"}, {"", GetParam().number, false, 300}}, dir.path);
  EXPECT_NE(cp437::ToUtf8(r.output).find("Press the key of a style"), std::string::npos);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_LT(r.elapsedAfterLastStepMs, 1000);
  EXPECT_TRUE(r.modeRestored);
  EXPECT_FALSE(PathExists(dir.At("quote.txt")));
  EXPECT_FALSE(PathExists(dir.At("QUOTES.CRC")));
}

// Keys typed ahead that redraw the screen again and again, while nobody
// reads the terminal: its buffer fills and the program sits in a write.
std::string ManyRedraws() {
  std::string keys = "y";
  for (int i = 0; i < 400; ++i) keys += "ix";
  return keys;
}

TEST_P(EndingSignalTest, DuringAWriteToAStalledTerminalEndsTheRun) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  std::vector<PtyStep> steps = {
      {"", 0, false, 300, true},  // the line stalls: nothing is read any more
      {ManyRedraws(), 0, false, 50, true},
      {"", GetParam().number, false, 700, true},
  };
  PtyResult r = RunCiteMakerOnPty({"msg.txt", "quote.txt"}, steps, dir.path, 5000);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_LT(r.elapsedAfterLastStepMs, 1000);
  EXPECT_TRUE(r.modeRestored);
  EXPECT_FALSE(PathExists(dir.At("quote.txt")));
}

// A quote path that is a FIFO nobody reads keeps the open waiting.
TEST_P(EndingSignalTest, DuringAnOpenThatWaitsEndsTheRun) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  ASSERT_EQ(::mkfifo(dir.At("quote.txt").c_str(), 0644), 0);
  PtyResult r =
      RunCiteMakerOnPty({"msg.txt", "quote.txt"}, {{"y"}, {"1"}, {"", GetParam().number, false, 300}}, dir.path);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_LT(r.elapsedAfterLastStepMs, 1000);
  EXPECT_TRUE(r.modeRestored);
  EXPECT_TRUE(PathExists(dir.At("quote.txt")));  // not a file of the run's making
  EXPECT_FALSE(PathExists(dir.At("QUOTES.CRC")));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest, testing::ValuesIn(kEndingSignals),
                         [](const testing::TestParamInfo<EndingSignal>& signal) {
                           return std::string(signal.param.name);
                         });

}  // namespace

namespace {

// A message large enough for the body to be quoted on threads, for a
// while: the signal lands while the workers quote and the run's own
// thread writes.
std::string LargeMessage() {
  std::string paragraph;
  for (int i = 0; i < 6; ++i)
    paragraph += "The quick brown fox jumps over the lazy dog, line " + std::to_string(i) + ".\r\n";
  paragraph += "\r\n";
  std::string message = "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\n";
  while (message.size() < 64u * 1024 * 1024) message += paragraph;
  return message;
}

pid_t StartThreadedQuote(const TempDir& dir, const char* reflow) {
  pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.path.c_str()) != 0) _exit(120);
    int keys = open("keys", O_RDONLY);
    int null = open("/dev/null", O_WRONLY);
    dup2(keys, 0);
    dup2(null, 1);
    std::string binary = CiteMakerBinary();
    execl(binary.c_str(), binary.c_str(), "--threads=4", reflow, "msg.txt", "quote.txt", static_cast<char*>(nullptr));
    _exit(121);
  }
  return child;
}

long long FileSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// The signal lands once the body is being written (the quote has passed
// the given size), so a slow start-up (a sanitizer's, a busy machine's)
// cannot make it land before the run is ready for it. The run must end
// within a quarter of the time the whole quote takes on this machine, and
// never later than 100 ms where that is longer. Both rule sets go on threads.
class EndingSignalOnThreadsTest : public testing::TestWithParam<const char*> {};

TEST_P(EndingSignalOnThreadsTest, ASignalDuringTheThreadedBodyEndsTheRunAtOnce) {
  const char* reflow = GetParam();
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), LargeMessage());
  WriteFileBytes(dir.At("keys"), "y1");
  auto started = std::chrono::steady_clock::now();
  pid_t whole = StartThreadedQuote(dir, reflow);
  ASSERT_GT(whole, 0);
  int status = 0;
  ASSERT_EQ(waitpid(whole, &status, 0), whole);
  auto wholeMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const long long quoteSize = FileSize(dir.At("quote.txt"));
  ASSERT_GT(quoteSize, 0);
  const long long boundMs = std::max<long long>(100, wholeMs / 4);

  for (long long writtenAtLeast : {1LL, quoteSize / 8}) {
    ::unlink(dir.At("quote.txt").c_str());
    ::unlink(dir.At("QUOTES.CRC").c_str());
    pid_t child = StartThreadedQuote(dir, reflow);
    ASSERT_GT(child, 0);
    while (FileSize(dir.At("quote.txt")) < writtenAtLeast && waitpid(child, &status, WNOHANG) == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    auto signalled = std::chrono::steady_clock::now();
    kill(child, SIGTERM);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - signalled);
    ASSERT_TRUE(WIFEXITED(status)) << "signalled at " << writtenAtLeast << " bytes";
    EXPECT_EQ(WEXITSTATUS(status), 255) << "signalled at " << writtenAtLeast << " bytes";
    EXPECT_LT(took.count(), boundMs) << "signalled at " << writtenAtLeast << " bytes; the whole quote took " << wholeMs
                                     << " ms";
    EXPECT_FALSE(PathExists(dir.At("quote.txt")));
    EXPECT_FALSE(PathExists(dir.At("QUOTES.CRC")));
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, EndingSignalOnThreadsTest, testing::Values("--reflow=classic", "--reflow=paragraphs"),
                         [](const testing::TestParamInfo<const char*>& rule) {
                           return std::string(rule.param).find("classic") != std::string::npos ? "Classic"
                                                                                               : "Paragraphs";
                         });

// A message that never ends and never makes a read wait (/dev/zero): the
// reading loops themselves must look at the flag, in every place that
// reads the message.
struct EndlessRead {
  const char* name;
  std::vector<std::string> keys;  // typed one after another
  int signal;
};

TEST(EndlessMessageTest, ASignalEndsEveryReadingLoop) {
  const EndlessRead cases[] = {
      {"Select Lines counting the lines", {"y", "s"}, SIGTERM},
      {"Preview reading the header", {"y", "p", "1"}, SIGHUP},
      {"the quote job", {"y", "1"}, SIGTERM},
      {"the quote job on SIGHUP", {"y", "6"}, SIGHUP},
  };
  for (const EndlessRead& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::vector<PtyStep> steps;
    for (const std::string& key : c.keys) steps.push_back({key});
    steps.push_back({"", c.signal, false, 500});
    PtyResult r = RunCiteMakerOnPty({"--log=run.log", "/dev/zero", "quote.txt"}, steps, dir.path, 5000);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_LT(r.elapsedAfterLastStepMs, 3000);
    EXPECT_TRUE(r.modeRestored);
    std::string name = c.signal == SIGTERM ? "signal SIGTERM" : "signal SIGHUP";
    EXPECT_NE(ReadFileBytes(dir.At("run.log")).find(name), std::string::npos) << ReadFileBytes(dir.At("run.log"));
    EXPECT_FALSE(PathExists(dir.At("quote.txt")));
    EXPECT_FALSE(PathExists(dir.At("QUOTES.CRC")));
  }
}

}  // namespace
