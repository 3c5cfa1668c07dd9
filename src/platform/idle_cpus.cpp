#include "platform/idle_cpus.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/file_system.h"

namespace {

const char* loadFile = nullptr;

// The running count of a load line, "0.52 0.58 0.59 3/1234 5678": the
// number before the '/' of its fourth field; -1 when there is none.
int RunningCountOf(std::string_view line) {
  for (int field = 0; field < 3; ++field) {
    std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return -1;
    line.remove_prefix(blank + 1);
  }
  int running = 0;
  std::size_t digits = 0;
  for (; digits < line.size() && line[digits] >= '0' && line[digits] <= '9'; ++digits) {
    if (running > 1000000) return -1;
    running = running * 10 + (line[digits] - '0');
  }
  if (digits == 0 || digits >= line.size() || line[digits] != '/') return -1;
  return running;
}

// One read of the load file; a failure only means no load is known, never
// the end of the run: the count is advice.
int ReadRunningCount() {
  int fd = Files().Open(loadFile != nullptr ? loadFile : "/proc/loadavg", O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return -1;
  char buffer[128];
  ssize_t got = Files().Read(fd, buffer, sizeof buffer);
  Files().Close(fd);
  if (got <= 0) return -1;
  return RunningCountOf(std::string_view(buffer, static_cast<std::size_t>(got)));
}

}  // namespace

int ThreadsForIdleCpus(const CpuCounts& counts) {
  int idle = std::max(counts.usable, 1);
  if (counts.running >= 1) idle = std::min(idle, counts.online - (counts.running - 1));
  if (idle < kIdleCpusForThreads) return 1;
  return std::min(idle, kMostDefaultThreads);
}

CpuCounts ReadCpuCounts() {
  CpuCounts counts;
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) counts.usable = CPU_COUNT(&cpus);
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  counts.online = online >= 1 ? static_cast<int>(std::min(online, 1L << 20)) : counts.usable;
  counts.running = ReadRunningCount();
  return counts;
}

void UseLoadFileForTests(const char* path) { loadFile = path; }
