/*
 * Times batches of nodes that run at the same moment and compares the default thread count with a
 * single thread. MeasureManyNodes writes one shared message and gives each node its own directory,
 * since all of them use the same file names there. For each setting MakeBatch builds two batches
 * that differ only in the thread option, and RunBatch starts and reaps them in turn. The medians
 * of the rounds then decide whether the target is met.
 */
#include "many_nodes.h"

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "child_process.h"
#include "message_generator.h"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

struct Batch {
  std::vector<ChildCommand> nodes;
};

// Each node: the quote run, then check mode on the quote, as a BBS runs
// them around the editor (which here leaves the quote as it is).
Batch MakeBatch(const std::string& citemakr, const std::string& message, const std::vector<std::string>& nodeDirs,
                const char* cpus, const char* threadsOption) {
  // In the sh script $0 is citemakr, $1 the message and $2 the thread option. $2 is left unquoted
  // so that an empty option vanishes instead of becoming an empty argument. With &&, the check
  // runs only after a quote run that exited with 0. The script runs in dir, so citemakr and
  // message need absolute paths.
  Batch batch;
  for (const std::string& dir : nodeDirs) {
    batch.nodes.push_back({{"taskset", "-c", cpus, "sh", "-c", "\"$0\" $2 \"$1\" QUOTE.TXT && \"$0\" $2 QUOTE.TXT /C",
                            citemakr, message, threadsOption},
                           dir,
                           "y1"});
  }
  return batch;
}

struct BatchTime {
  double wallSeconds = 0;  // from the first start to the last end
  double medianRunSeconds = 0;
  bool allExitedZero = true;
};

// Needs a batch of at least one node, because the median below indexes runs without a test for
// empty.
BatchTime RunBatch(const Batch& batch) {
  for (const ChildCommand& node : batch.nodes) {
    ::unlink((node.workDir + "/QUOTE.TXT").c_str());
    ::unlink((node.workDir + "/QUOTES.CRC").c_str());
  }
  auto start = std::chrono::steady_clock::now();
  std::vector<StartedChild> started;
  // Every child is started before the first wait, so the runs overlap.
  for (const ChildCommand& node : batch.nodes) started.push_back(StartChild(node));
  BatchTime time;
  std::vector<double> runs;
  for (StartedChild& child : started) {
    ChildRun run = FinishChild(child);
    runs.push_back(run.seconds);
    // A child that could not be started also lands here, with exitCode -1.
    if (run.exitCode != 0) time.allExitedZero = false;
  }
  // The children are reaped in start order, but this line is reached only once all have ended, so
  // the order does not change the batch's wall time.
  time.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::sort(runs.begin(), runs.end());
  time.medianRunSeconds = runs[runs.size() / 2];
  return time;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

// Adds 1 to targetsSet for each setting. rounds must be at least 1: round 0 is the warm-up, and
// without a measured round the ratio would be 0 / 0.
int MeasureManyNodes(const std::string& citemakr, const std::string& scratch, int rounds, int& targetsSet) {
  std::string message = scratch + "/nodes.msg";
  if (!WriteMessageFile(message, {BodyShape::kEditorLines, 5 * kMiB, 12})) return 1;
  std::vector<std::string> nodeDirs;
  // 32 is the largest node count in settings; a larger one there would take directories past the
  // end of nodeDirs.
  for (int i = 0; i < 32; ++i) {
    nodeDirs.push_back(scratch + "/node" + std::to_string(i));
    ::mkdir(nodeDirs.back().c_str(), 0755);
  }
  printf(
      "\nmany nodes at once: each quotes a 5 MB message and checks the quote; default threads against\n"
      "--threads=1, in turn, median of %d rounds (wall time of the batch, and of its median run)\n",
      rounds);
  int missed = 0;
  struct Setting {
    const char* cpus;
    // Only printed, so it has to be kept in step with cpus by hand: "0-4" is 5 CPUs.
    int cpuCount;
    int nodes;
  } settings[] = {{"0,1", 2, 8}, {"0,1", 2, 32}, {"0-4", 5, 8}, {"0-4", 5, 32}};
  for (const Setting& s : settings) {
    std::vector<std::string> dirs(nodeDirs.begin(), nodeDirs.begin() + s.nodes);
    Batch byDefault = MakeBatch(citemakr, message, dirs, s.cpus, "");
    Batch oneThread = MakeBatch(citemakr, message, dirs, s.cpus, "--threads=1");
    std::vector<double> defaultWall, oneWall, defaultRun, oneRun;
    bool allZero = true;
    double loadLow = 1e9, loadHigh = 0;
    for (int round = 0; round <= rounds; ++round) {
      double load = ReadLoadAverage();
      loadLow = std::min(loadLow, load);
      loadHigh = std::max(loadHigh, load);
      // Which goes first alternates, so neither always meets the other's
      // page cache or the machine's load first.
      bool defaultFirst = round % 2 == 0;
      BatchTime a = RunBatch(defaultFirst ? byDefault : oneThread);
      BatchTime b = RunBatch(defaultFirst ? oneThread : byDefault);
      // Maps the runs back to their setting: in round 1 the single-thread batch goes first, so the
      // default's time is in b.
      const BatchTime& d = defaultFirst ? a : b;
      const BatchTime& o = defaultFirst ? b : a;
      allZero = allZero && d.allExitedZero && o.allExitedZero;
      if (round == 0) continue;  // the warm-up
      defaultWall.push_back(d.wallSeconds);
      oneWall.push_back(o.wallSeconds);
      defaultRun.push_back(d.medianRunSeconds);
      oneRun.push_back(o.medianRunSeconds);
    }
    double ratio = Median(defaultWall) / Median(oneWall);
    // 1030 ms against 1000 ms is 1.03 and meets the target; 1100 ms misses it, and so does any
    // non-zero exit, however fast.
    bool met = ratio <= 1.05 && allZero;
    ++targetsSet;
    if (!met) ++missed;
    printf(
        "  %2d runs on %d CPUs: default %8.1f ms (a run %6.1f ms), --threads=1 %8.1f ms (a run %6.1f ms): "
        "%.2fx  [%s] (target <= 1.05x), load %.1f to %.1f%s\n",
        s.nodes, s.cpuCount, Median(defaultWall) * 1000, Median(defaultRun) * 1000, Median(oneWall) * 1000,
        Median(oneRun) * 1000, ratio, met ? "met   " : "MISSED", loadLow, loadHigh, allZero ? "" : "  (non-zero exit)");
    // The caller's Print writes straight to descriptor 1, so text left in the stdio buffer would
    // appear after later lines.
    fflush(stdout);
  }
  for (const std::string& dir : nodeDirs) {
    ::unlink((dir + "/QUOTE.TXT").c_str());
    ::unlink((dir + "/QUOTES.CRC").c_str());
    ::rmdir(dir.c_str());
  }
  ::unlink(message.c_str());
  return missed;
}
