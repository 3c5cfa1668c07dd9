// Runs one program and reports what the kernel counted for it alone:
//
//   static_launcher RESULT_FD PROGRAM [ARGS...]
//
// writes "WALL_SECONDS PEAK_KIB CPU_SECONDS EXIT_CODE\n" to RESULT_FD once
// PROGRAM has ended. Linked statically and using no heap of its own, so
// that the child it forks starts with a few pages only: a child's peak
// resident size counts the pages it had before its exec, and the runner's
// would be those of a large program. The wall time runs from the fork to
// a blocking wait4 that returns as the child is reaped, with no polling
// in between.
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 125;
  int resultFd = atoi(argv[1]);
  double start = Now();
  pid_t pid = fork();
  if (pid == 0) {
    close(resultFd);
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  if (pid < 0) return 126;
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  double wall = Now() - start;
  int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  char line[128];
  int n = snprintf(line, sizeof line, "%.6f %ld %.6f %d\n", wall, usage.ru_maxrss,
                   Seconds(usage.ru_utime) + Seconds(usage.ru_stime), exitCode);
  if (n <= 0 || write(resultFd, line, static_cast<size_t>(n)) != n) return 124;
  return 0;
}
