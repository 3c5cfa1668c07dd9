/*
 * Checks the thread default in two halves: made-up counts go straight to ThreadsForIdleCpus, while
 * load lines written to a temporary file go through ReadCpuCounts. A last test runs both on the
 * host's own counts. The load file path is a global shared by these tests.
 */
#include "platform/idle_cpus.h"

#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"

namespace {

struct LoadCase {
  const char* name;
  CpuCounts counts;
  int threads;
};

// The running count includes the run's own thread: 1 running on 5 CPUs
// is an idle host.
const LoadCase kLoadCases[] = {
    {"idle host of five", {5, 5, 1}, 4},
    {"idle host of three", {3, 3, 1}, 3},
    {"idle host of two", {2, 2, 1}, 1},
    {"one CPU", {1, 1, 1}, 1},
    {"three others running on five", {5, 5, 4}, 1},
    {"two others running on five: three idle", {5, 5, 3}, 3},
    {"more running than CPUs", {5, 5, 40}, 1},
    {"affinity smaller than the idle CPUs", {2, 16, 1}, 1},
    {"affinity of three on a large idle host", {3, 16, 2}, 3},
    {"large idle host", {64, 64, 2}, 4},
    {"large host, some busy", {16, 16, 12}, 4},
    {"large host, nearly all busy", {16, 16, 15}, 1},
    {"no load read: the usable CPUs", {5, 5, -1}, 4},
    {"no load read, two usable", {2, 2, -1}, 1},
};

TEST(IdleCpus, ABusyHostGetsOneThread) {
  for (const LoadCase& c : kLoadCases) {
    // For {16, 16, 12}, 16 - (12 - 1) leaves 5 idle, capped to 4; for {5, 5, 4}, 5 - 3 leaves 2,
    // under the threshold of three, so one thread.
    EXPECT_EQ(ThreadsForIdleCpus(c.counts), c.threads) << c.name;
  }
}

struct LoadFileCase {
  const char* contents;
  int running;
};

// The 14-digit count gives -1 because parsing stops once the value passes 1000000, before an int
// could overflow.
const LoadFileCase kLoadFiles[] = {
    {"0.52 0.58 0.59 3/1234 5678\n", 3},
    {"12.00 9.10 7.00 17/902 1\n", 17},
    {"0.00 0.00 0.00 1/80 99", 1},
    {"", -1},
    {"garbage", -1},
    {"0.1 0.2 0.3 /12 5\n", -1},
    {"0.1 0.2 0.3 4 5\n", -1},
    {"0.1 0.2 3/12\n", -1},
    {"0.1 0.2 0.3 99999999999999/12 5\n", -1},
};

TEST(IdleCpus, TheRunningCountIsReadFromTheLoadFile) {
  TempDir dir;
  std::string path = dir.At("loadavg");
  // Only the pointer is kept, so path must outlive the reads in the loop.
  UseLoadFileForTests(path.c_str());
  for (const LoadFileCase& c : kLoadFiles) {
    WriteFileBytes(path, c.contents);
    EXPECT_EQ(ReadCpuCounts().running, c.running) << c.contents;
  }
  UseLoadFileForTests(dir.At("missing").c_str());
  EXPECT_EQ(ReadCpuCounts().running, -1);
  // Back to /proc/loadavg, which the next test needs for its running count.
  UseLoadFileForTests(nullptr);
}

TEST(IdleCpus, TheSystemsOwnCountsAreSensible) {
  CpuCounts counts = ReadCpuCounts();
  EXPECT_GE(counts.usable, 1);
  EXPECT_GE(counts.online, counts.usable);
  EXPECT_GE(counts.running, 1) << "this test's own thread is running";
  int threads = ThreadsForIdleCpus(counts);
  EXPECT_GE(threads, 1);
  EXPECT_LE(threads, kMostDefaultThreads);
}

}  // namespace
