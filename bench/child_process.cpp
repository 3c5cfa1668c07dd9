/*
 * Starts one program per call in a forked child, waits for it and turns the kernel's accounting
 * into a ChildRun; on top of that it repeats a list of trials in rounds and reduces the runs to
 * medians and extremes. RunChild prepares the keys before the fork, ExecInChild wires up the
 * descriptors and replaces the process, and MeasureInRounds calls RunChild once per trial and
 * round. A failure to start shows only in the exit code, so that has to be looked at before the
 * times.
 */
#include "child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace {

[[noreturn]] void ExecInChild(const ChildCommand& command, int keysFd) {
  // Opened before the chdir, so a relative stdoutPath is resolved from the parent's directory,
  // while relative names in argv are resolved from workDir.
  int out = ::open(command.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0 || ::dup2(keysFd, 0) < 0 || ::dup2(out, 1) < 0 || ::chdir(command.workDir.c_str()) != 0) {
    _exit(126);
  }
  std::vector<char*> argv;
  for (const std::string& arg : command.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  _exit(127);
}

}  // namespace

ChildRun RunChild(const ChildCommand& command) {
  ChildRun run;
  int keys[2];
  // Close-on-exec keeps the pipe's own ends out of the program; the dup2 copy on descriptor 0 does
  // not inherit the flag and stays open.
  if (::pipe2(keys, O_CLOEXEC) != 0) return run;
  // A few keys fit the pipe's buffer, so they can all be written up front.
  if (::write(keys[1], command.keys.data(), command.keys.size()) !=
      static_cast<ssize_t>(command.keys.size())) {
    return run;
  }
  ::close(keys[1]);
  // The clock starts after the keys are in the pipe, so it covers fork, exec and the run itself.
  auto start = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) ExecInChild(command, keys[0]);
  ::close(keys[0]);
  if (pid < 0) return run;
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKib = usage.ru_maxrss;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

std::vector<Measurement> MeasureInRounds(const std::vector<ChildTrial>& trials, int runs) {
  std::vector<Measurement> results(trials.size());
  std::vector<std::vector<double>> times(trials.size());
  std::vector<std::vector<double>> cpuTimes(trials.size());
  for (int round = 0; round <= runs; ++round) {
    for (std::size_t i = 0; i < trials.size(); ++i) {
      if (trials[i].prepare) trials[i].prepare();
      ChildRun run = RunChild(trials[i].command);
      if (run.exitCode != 0) results[i].allExitedZero = false;
      if (round == 0) continue;  // the warm-up
      times[i].push_back(run.seconds);
      cpuTimes[i].push_back(run.cpuSeconds);
      results[i].peakKib = std::max(results[i].peakKib, run.peakKib);
    }
  }
  for (std::size_t i = 0; i < trials.size(); ++i) {
    std::sort(times[i].begin(), times[i].end());
    std::sort(cpuTimes[i].begin(), cpuTimes[i].end());
    if (times[i].empty()) continue;
    // Index size / 2 is the middle of an odd count; of 4 sorted runs it is index 2, the slower of
    // the middle two.
    results[i].medianCpuSeconds = cpuTimes[i][cpuTimes[i].size() / 2];
    results[i].medianSeconds = times[i][times[i].size() / 2];
    results[i].fastestSeconds = times[i].front();
    results[i].slowestSeconds = times[i].back();
  }
  return results;
}
