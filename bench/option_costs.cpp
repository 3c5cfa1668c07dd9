/*
 * Times a quote run for each entry of kRuns on one large message and prints each against the
 * default. The table's order carries through: entry i becomes trial i and measurement i, and entry
 * 0 is the base of every ratio. All trials share one directory, which is emptied before each run.
 */
#include "option_costs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "child_process.h"
#include "message_generator.h"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;
struct OptionRun {
  const char* label;
  std::vector<std::string> options;
  double limit;  // at most this many times the default's time
};

// The default must stay first, since the ratios divide by its time and its own row is not counted
// as a target.
const OptionRun kRuns[] = {
    {"default", {}, 1.0},
    {"--colors=pipe", {"--colors=pipe"}, 1.5},
    {"--colors=ctrl-a", {"--colors=ctrl-a"}, 1.5},
    {"--colors=none", {"--colors=none"}, 1.5},
    {"--charset=utf-8", {"--charset=utf-8"}, 1.5},
    // Reads every line's kind and lays out paragraphs: more work a byte.
    {"--reflow=paragraphs", {"--reflow=paragraphs"}, 2.0},
};

}  // namespace

int MeasureOptionCosts(const std::string& citemakr, const std::string& scratch, int runs) {
  std::string message = scratch + "/options.msg";
  std::string workDir = scratch + "/options-node";
  ::mkdir(workDir.c_str(), 0755);
  // The same plan and seed as the 50 MB input of the whole-program figures.
  if (!WriteMessageFile(message, {BodyShape::kEditorLines, 50 * kMiB, 2})) return 1;
  std::string quote = workDir + "/QUOTE.TXT";
  std::string record = workDir + "/QUOTES.CRC";
  auto freshNode = [&] {
    ::unlink(quote.c_str());
    ::unlink(record.c_str());
  };
  std::vector<ChildTrial> trials;
  for (const OptionRun& run : kRuns) {
    // The child runs in workDir, so citemakr and scratch have to be absolute paths, while the bare
    // QUOTE.TXT lands in that directory.
    std::vector<std::string> argv = {citemakr};
    argv.insert(argv.end(), run.options.begin(), run.options.end());
    argv.push_back(message);
    argv.push_back("QUOTE.TXT");
    trials.push_back({{argv, workDir, "y1"}, freshNode});
  }
  std::vector<Measurement> m = MeasureInRounds(trials, runs);
  std::printf("\noption costs on the 50 MB message (median of %d runs in turn)\n", runs);
  int missed = 0;
  for (std::size_t i = 0; i < m.size(); ++i) {
    // A default of 200 ms and an option run of 280 ms give 1.40x, within a limit of 1.5.
    double ratio = m[i].medianSeconds / m[0].medianSeconds;
    bool met = ratio <= kRuns[i].limit && m[i].allExitedZero;  // a binary without the option fails at once
    char target[40];
    std::snprintf(target, sizeof target, " (target <= %.2fx)", kRuns[i].limit);
    std::printf("  %-20s %9.2f ms  %.2fx the default%s%s%s\n", kRuns[i].label, m[i].medianSeconds * 1000.0, ratio,
                i == 0 ? ""
                : met  ? "  [met   ]"
                       : "  [MISSED]",
                i == 0 ? "" : target, m[i].allExitedZero ? "" : "  (non-zero exit)");
    if (i != 0 && !met) ++missed;
  }
  std::fflush(stdout);
  // The last run leaves its files behind, and rmdir removes only an empty directory.
  freshNode();
  ::unlink(message.c_str());
  ::rmdir(workDir.c_str());
  return missed;
}
