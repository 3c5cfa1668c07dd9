/*
 * Starts a child with fork and exec, waits for it and turns what is learned into a ChildRun.
 * StartChild prepares the pipes and ExecInChild becomes the program; FinishChild must then be
 * called once for that StartedChild, as it reaps the process and closes the report pipe.
 * MeasureInRounds repeats this over a list of trials and reduces the runs to medians and extremes.
 * The launcher path is shared by all starts, so it has to be set before the first child it should
 * apply to.
 */
#include "child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

std::string launcher;  // static_launcher, when set

[[noreturn]] void ExecInChild(const ChildCommand& command, int keysFd, int resultFd) {
  // Opened before chdir, so a relative stdoutPath counts from the runner's directory, not from
  // workDir.
  int out = ::open(command.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0 || ::dup2(keysFd, 0) < 0 || ::dup2(out, 1) < 0 || ::chdir(command.workDir.c_str()) != 0) {
    _exit(126);
  }
  // argv points into these strings, so words must be complete before the pointers are taken and
  // must live until the exec.
  std::vector<std::string> words;
  if (resultFd >= 0) words = {launcher, std::to_string(resultFd)};
  words.insert(words.end(), command.argv.begin(), command.argv.end());
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  // _exit skips the stdio buffers copied by fork; a plain exit could print the runner's pending
  // output a second time.
  _exit(127);
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

void UseStaticLauncher(const std::string& path) { launcher = path; }

StartedChild StartChild(const ChildCommand& command) {
  StartedChild child;
  int keys[2];
  if (::pipe2(keys, O_CLOEXEC) != 0) return child;
  // A few keys fit the pipe's buffer, so they can all be written up front.
  if (::write(keys[1], command.keys.data(), command.keys.size()) != static_cast<ssize_t>(command.keys.size())) {
    ::close(keys[0]);
    ::close(keys[1]);
    // pid is still -1 here, which FinishChild answers with a default run whose exitCode is -1.
    return child;
  }
  ::close(keys[1]);
  int result[2] = {-1, -1};
  // The launcher's end stays open across its exec; ours does not.
  if (!launcher.empty() && (::pipe(result) != 0 || ::fcntl(result[0], F_SETFD, FD_CLOEXEC) != 0)) {
    ::close(keys[0]);
    return child;
  }
  // Taken before fork, so without a launcher the time includes fork and exec.
  child.start = std::chrono::steady_clock::now();
  child.pid = ::fork();
  if (child.pid == 0) ExecInChild(command, keys[0], result[1]);
  ::close(keys[0]);
  // The runner must drop its copy of the write end, or the read in FinishChild would never come to
  // an end.
  if (result[1] >= 0) ::close(result[1]);
  child.resultFd = result[0];
  return child;
}

ChildRun FinishChild(StartedChild& child) {
  ChildRun run;
  if (child.pid < 0) return run;
  std::string report;
  char buffer[256];
  // The launcher writes its line as the program is reaped; the read ends
  // when the launcher has closed its end by exiting.
  for (ssize_t n; child.resultFd >= 0 && (n = ::read(child.resultFd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    report.append(buffer, static_cast<std::size_t>(n));
  }
  // Reaping follows the reading: the report pipe is drained first, then wait4 collects the status.
  int status = 0;
  rusage usage{};
  while (::wait4(child.pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - child.start).count();
  if (child.resultFd >= 0) {
    ::close(child.resultFd);
    double wall = 0, cpu = 0;
    long peak = 0;
    int code = -1;
    // A report of "0.25 4096 0.2 0" gives 0.25 s, 4096 KiB, 0.2 s of CPU and exit code 0. If a
    // field is missing or the launcher itself failed, exitCode stays -1 and seconds keeps the time
    // taken here.
    if (std::sscanf(report.c_str(), "%lf %ld %lf %d", &wall, &peak, &cpu, &code) == 4 && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0) {
      run.seconds = wall;
      run.peakKib = peak;
      run.cpuSeconds = cpu;
      run.exitCode = code;
    }
    return run;
  }
  run.peakKib = usage.ru_maxrss;
  run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

double ReadLoadAverage() {
  FILE* file = std::fopen("/proc/loadavg", "r");
  double load = 0;
  if (file != nullptr) {
    if (std::fscanf(file, "%lf", &load) != 1) load = 0;
    std::fclose(file);
  }
  return load;
}

ChildRun RunChild(const ChildCommand& command) {
  StartedChild child = StartChild(command);
  return FinishChild(child);
}

// Makes runs + 1 rounds; results[i] belongs to trials[i]. The warm-up round adds no times or peak,
// but its exit codes and load do count.
std::vector<Measurement> MeasureInRounds(const std::vector<ChildTrial>& trials, int runs) {
  std::vector<Measurement> results(trials.size());
  std::vector<std::vector<double>> times(trials.size());
  std::vector<std::vector<double>> cpuTimes(trials.size());
  double loadLow = 1e9;
  double loadHigh = 0;
  for (int round = 0; round <= runs; ++round) {
    double load = ReadLoadAverage();
    loadLow = std::min(loadLow, load);
    loadHigh = std::max(loadHigh, load);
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
    results[i].loadLow = loadLow;
    results[i].loadHigh = loadHigh;
    std::sort(times[i].begin(), times[i].end());
    std::sort(cpuTimes[i].begin(), cpuTimes[i].end());
    if (times[i].empty()) continue;
    // Of 5 sorted runs this takes index 2, the middle one; of 4 it takes the upper of the middle
    // two. CPU and wall times are sorted apart, so the two medians may come from different runs.
    results[i].medianCpuSeconds = cpuTimes[i][cpuTimes[i].size() / 2];
    results[i].medianSeconds = times[i][times[i].size() / 2];
    results[i].fastestSeconds = times[i].front();
    results[i].slowestSeconds = times[i].back();
  }
  return results;
}
