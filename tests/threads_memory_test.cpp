// Running out of memory on threads: a large message quoted on four
// threads under address-space limits across the range where the workers
// start but their memory, or the run's own, runs out. Every run ends by
// itself, with its quote and record (exit code 0) or with neither (a
// run-time error, 203 for memory); none is left waiting for a worker.
// The moment memory runs out is the machine's: this is a sweep, and the
// work queue's own test fails an allocation at the moment that hung.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"

namespace {

using Clock = std::chrono::steady_clock;

// Paragraphs, so that both rule sets cut the body into chunks for the
// workers: 8 MiB, 128 chunks of 64 KiB.
std::string LargeMessage() {
  std::string paragraph;
  for (int i = 0; i < 6; ++i) {
    paragraph += "The quick brown fox jumps over the lazy dog, line " + std::to_string(i) + ".\r\n";
  }
  paragraph += "\r\n";
  std::string message = "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\n";
  while (message.size() < 8u * 1024 * 1024) message += paragraph;
  return message;
}

struct LimitedRun {
  long limitKiB = 0;
  const char* reflow = nullptr;
  std::unique_ptr<TempDir> dir;
  pid_t pid = -1;
  Clock::time_point started;
  bool terminated = false;  // SIGTERM sent: it took too long
  bool killed = false;      // SIGKILL sent: SIGTERM did not end it either
  int status = 0;
};

void Start(LimitedRun& run, const std::string& message) {
  run.dir = std::make_unique<TempDir>();
  WriteFileBytes(run.dir->At("keys"), "y1");
  run.started = Clock::now();
  run.pid = fork();
  if (run.pid == 0) {
    if (chdir(run.dir->path.c_str()) != 0) _exit(120);
    int keys = open("keys", O_RDONLY);
    int null = open("/dev/null", O_WRONLY);
    if (keys < 0 || null < 0) _exit(120);
    dup2(keys, 0);
    dup2(null, 1);
    dup2(null, 2);
    rlimit limit{static_cast<rlim_t>(run.limitKiB) * 1024, static_cast<rlim_t>(run.limitKiB) * 1024};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(120);
    std::string binary = CiteMakerBinary();
    execl(binary.c_str(), binary.c_str(), "--threads=4", run.reflow, message.c_str(), "quote.txt",
          static_cast<char*>(nullptr));
    _exit(121);
  }
}

// True once the run has ended; past 5 s it is sent SIGTERM, past 7 s SIGKILL.
bool Ended(LimitedRun& run) {
  if (waitpid(run.pid, &run.status, WNOHANG) == run.pid) return true;
  long ms = MsSince(run.started);
  if (ms > 5000 && !run.terminated) {
    kill(run.pid, SIGTERM);
    run.terminated = true;
  }
  if (ms > 7000 && !run.killed) {
    kill(run.pid, SIGKILL);
    run.killed = true;
  }
  return false;
}

// Runs each limit, a few at a time; returns them ended.
std::vector<LimitedRun> RunAll(std::vector<LimitedRun> runs, const std::string& message) {
  constexpr std::size_t kAtOnce = 6;
  std::size_t next = 0;
  std::vector<LimitedRun*> running;
  while (next < runs.size() || !running.empty()) {
    while (next < runs.size() && running.size() < kAtOnce) {
      Start(runs[next], message);
      running.push_back(&runs[next++]);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (std::size_t i = 0; i < running.size();) {
      if (Ended(*running[i])) {
        running.erase(running.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
  }
  return runs;
}

TEST(ThreadsOutOfMemory, EveryRunUnderAnAddressSpaceLimitEndsByItself) {
  TempDir source;
  const std::string message = source.At("msg.txt");
  WriteFileBytes(message, LargeMessage());
  // A sanitizer's build reserves more address space than any limit here.
  std::vector<LimitedRun> probe(1);
  probe[0].limitKiB = 256 * 1024;
  probe[0].reflow = "--reflow=paragraphs";
  probe = RunAll(std::move(probe), message);
  if (!WIFEXITED(probe[0].status) || WEXITSTATUS(probe[0].status) != 0) {
    GTEST_SKIP() << "citemakr does not run under a 256 MiB address-space limit (a sanitizer's build?)";
  }
  std::vector<LimitedRun> runs;
  for (const char* reflow : {"--reflow=paragraphs", "--reflow=classic"}) {
    for (long limit = 8000; limit <= 72000; limit += 250) {
      runs.emplace_back();
      runs.back().limitKiB = limit;
      runs.back().reflow = reflow;
    }
  }
  runs = RunAll(std::move(runs), message);
  std::map<int, int> endings;
  for (const LimitedRun& run : runs) {
    const std::string what = std::string(run.reflow) + " under " + std::to_string(run.limitKiB) + " KiB";
    EXPECT_FALSE(run.terminated) << what << ": still running after 5 s"
                                 << (run.killed ? ", and SIGTERM did not end it" : "");
    if (!WIFEXITED(run.status)) {
      ADD_FAILURE() << what << ": ended by signal " << (WIFSIGNALED(run.status) ? WTERMSIG(run.status) : 0);
      continue;
    }
    const int code = WEXITSTATUS(run.status);
    ++endings[code];
    const bool quote = PathExists(run.dir->At("quote.txt"));
    const bool record = PathExists(run.dir->At("QUOTES.CRC"));
    if (code == 0) {
      EXPECT_TRUE(quote && record) << what << ": finished without its quote or record";
    } else {
      EXPECT_FALSE(quote || record) << what << ": exit code " << code << " left its quote or record";
    }
  }
  std::string summary;
  for (const auto& [code, count] : endings) summary += " " + std::to_string(count) + " × " + std::to_string(code);
  RecordProperty("endings", summary);
  std::printf("endings:%s\n", summary.c_str());
}

}  // namespace
