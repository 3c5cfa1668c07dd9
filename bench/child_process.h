// Runs a program as a BBS would (arguments, a working directory, keys on
// a pipe, standard output to a file) and takes its wall time and peak
// memory from the kernel's own accounting of the child: through
// static_launcher when one is set (UseStaticLauncher), so that the peak
// is the program's alone and not the runner's pages that a forked child
// starts with.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct ChildCommand {
  std::vector<std::string> argv;  // argv[0] is looked up on PATH
  std::string workDir = ".";
  std::string keys;  // written to the child's standard input pipe
  std::string stdoutPath = "/dev/null";
};

struct ChildRun {
  double seconds = 0;     // wall time from fork to reaped
  long peakKib = 0;       // maximum resident set size (ru_maxrss)
  double cpuSeconds = 0;  // user and system time of all its threads
  int exitCode = -1;      // -1 when it did not exit normally
};

// From now on every child runs through the launcher at path.
void UseStaticLauncher(const std::string& path);

// A child started and not yet waited for: several may run at once.
struct StartedChild {
  pid_t pid = -1;
  int resultFd = -1;  // the launcher's report
  std::chrono::steady_clock::time_point start;
};
StartedChild StartChild(const ChildCommand& command);
// Blocks until the child has ended (no polling) and reports its run.
ChildRun FinishChild(StartedChild& child);
ChildRun RunChild(const ChildCommand& command);

// The machine's load: the 1-minute average of /proc/loadavg.
double ReadLoadAverage();

struct Measurement {
  double medianSeconds = 0;
  double fastestSeconds = 0;
  double slowestSeconds = 0;
  long peakKib = 0;  // the largest of the runs
  double medianCpuSeconds = 0;
  bool allExitedZero = true;
  double loadLow = 0;  // the machine's load over the rounds
  double loadHigh = 0;
};

struct ChildTrial {
  ChildCommand command;
  std::function<void()> prepare;  // runs before each run, outside the timing
};

// Runs the trials in turn, round after round: an unmeasured warm-up round,
// then runs measured ones. Taking turns lets every trial see the same load
// on the machine, so their ratios hold even when the load changes.
std::vector<Measurement> MeasureInRounds(const std::vector<ChildTrial>& trials, int runs);
