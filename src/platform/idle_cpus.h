// The default thread count, from the CPUs that stand idle when a run
// starts: on a host where many nodes quote at once, extra threads only
// take CPU time from the other runs, so a busy host gets one thread.
#pragma once

// What the default is made from. running < 0: the load could not be read.
struct CpuCounts {
  int usable = 1;    // CPUs the process may run on (its affinity)
  int online = 1;    // CPUs the system has online
  int running = -1;  // runnable tasks, this run's own thread among them
};

// The most threads the default takes, and the idle CPUs below which it is
// one thread.
inline constexpr int kMostDefaultThreads = 4;
inline constexpr int kIdleCpusForThreads = 3;

// One thread unless kIdleCpusForThreads or more of the usable CPUs are
// idle, and then the idle ones, at most kMostDefaultThreads. Idle: the
// smaller of the usable CPUs and the online ones less the other runnable
// tasks. With no load read, every usable CPU counts as idle.
int ThreadsForIdleCpus(const CpuCounts& counts);

// The counts now: the affinity, the online CPUs and one read of the load
// file's running count (its fourth field, "running/total"), through the
// file seam. A load file that cannot be read or parsed leaves running < 0.
CpuCounts ReadCpuCounts();

// The load file to read (nullptr: /proc/loadavg again). For tests.
void UseLoadFileForTests(const char* path);
