// The whole-program benchmark: generates the input messages, runs
// citemakr on each as a BBS does (a quote run, then check mode on the
// quote), times the floor program (floor_copy.cpp), cat, cp, fmt -w 64 and
// cksum on the same files as yardsticks, and prints the figures and
// whether each performance target is met.
//
//   program_bench CITEMAKR_BINARY SCRATCH_DIR [RUNS [FLOOR_COPY_BINARY [STATIC_LAUNCHER]]]
//
// It measures and reports; it never fails a build.
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "many_nodes.h"
#include "message_generator.h"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;
// Passed to citemakr as a bare name, so the quote lands in whichever directory the child runs in;
// the record is looked for beside it.
constexpr char kQuoteName[] = "QUOTE.TXT";
constexpr char kRecordName[] = "QUOTES.CRC";

// Writes straight to descriptor 1, so no buffered text is pending when RunChild forks. The
// attribute lets the compiler check the arguments against the format.
__attribute__((format(printf, 1, 2))) void Print(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // vsnprintf returns the full length even when it had to cut: for n = 1500 the buffer holds 1023
  // characters and the final zero, so 1023 bytes are written.
  if (n > 0 && ::write(1, text, static_cast<std::size_t>(n) < sizeof text ? n : sizeof text - 1) < 0) std::_Exit(1);
}

struct BenchInput {
  // Also the stem of the message's file name in the scratch directory, so it has to be usable as
  // one.
  const char* name;
  const char* description;
  MessagePlan plan;
  int runs;
};

struct Figures {
  std::size_t messageBytes = 0;
  std::size_t quoteBytes = 0;
  Measurement quote, check, floor, cat, cp, fmt, cksum;
  Measurement initials;                    // the same quote run in an initials style (B)
  Measurement onePassQuote, onePassCheck;  // --threads=1: the single pass
  Measurement par;                         // par 64, when it is installed
  bool quoteWritten = false;
  bool checkDeletedQuote = false;
};

// The children change directory before exec, so a relative path from the command line would no
// longer hold. A path that cannot be resolved is returned as it was, which leaves a bare program
// name to the PATH lookup.
std::string AbsolutePath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::size_t FileSize(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return ::close(fd) == 0 && ok;
}

std::string ReadWholeFile(const std::string& path) {
  std::string bytes;
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return bytes;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

// Runs every program on one message; quote and check run in workDir as a
// BBS node's directory.
Figures MeasureInput(const std::string& citemakr, const std::string& floorCopy, const std::string& scratch,
                     const BenchInput& input) {
  Figures figures;
  std::string message = scratch + "/" + input.name + ".msg";
  std::string workDir = scratch + "/node";
  std::string quote = workDir + "/" + kQuoteName;
  std::string record = workDir + "/" + kRecordName;
  std::string keptQuote = scratch + "/kept-quote";
  std::string copied = scratch + "/yardstick.out";
  ::mkdir(workDir.c_str(), 0755);
  if (!WriteMessageFile(message, input.plan)) return figures;
  figures.messageBytes = FileSize(message);

  // A BBS starts each reply with no quote file and no record left over.
  auto freshNode = [&] {
    ::unlink(quote.c_str());
    ::unlink(record.c_str());
  };
  ChildCommand quoteRun{{citemakr, message, kQuoteName}, workDir, "y1"};
  freshNode();
  figures.quoteWritten = RunChild(quoteRun).exitCode == 0 && FileSize(record) == 8;
  figures.quoteBytes = FileSize(quote);
  std::string recordText = ReadWholeFile(record);
  // An unchanged quote is deleted by check mode; a second hard link keeps
  // its bytes, so putting it back costs no copy.
  ::unlink(keptQuote.c_str());
  if (::link(quote.c_str(), keptQuote.c_str()) != 0) return figures;
  auto untouchedReply = [&] {
    ::unlink(quote.c_str());
    if (::link(keptQuote.c_str(), quote.c_str()) != 0 || !WriteWholeFile(record, recordText)) std::_Exit(1);
  };
  ChildCommand checkRun{{citemakr, kQuoteName, "/C"}, workDir, ""};
  ChildCommand onePassQuote{{citemakr, "--threads=1", message, kQuoteName}, workDir, "y1"};
  ChildCommand onePassCheck{{citemakr, "--threads=1", kQuoteName, "/C"}, workDir, ""};
  untouchedReply();
  figures.checkDeletedQuote = RunChild(checkRun).exitCode == 0 && ::access(quote.c_str(), F_OK) != 0;

  // A node of its own whose CITEMAKR.CFG makes style B an initials style,
  // so the other runs read no configuration, as before.
  std::string initialsDir = scratch + "/node-initials";
  ::mkdir(initialsDir.c_str(), 0755);
  WriteWholeFile(initialsDir + "/CITEMAKR.CFG",
                 "4701\r\nUNDEFINED\r\n\r\n\r\nMail Bag\r\nQuoting:\r\nEnd.\r\nB.prefix= %i> \r\n");
  std::string initialsQuote = initialsDir + "/" + kQuoteName;
  std::string initialsRecord = initialsDir + "/" + kRecordName;
  auto freshInitialsNode = [&] {
    ::unlink(initialsQuote.c_str());
    ::unlink(initialsRecord.c_str());
  };
  ChildCommand initialsRun{{citemakr, message, kQuoteName}, initialsDir, "yB"};

  auto noCopy = [&] { ::unlink(copied.c_str()); };
  std::string floorOut = workDir + "/FLOOR.TXT";
  auto noFloor = [&] { ::unlink(floorOut.c_str()); };
  std::vector<ChildTrial> trials = {
      {quoteRun, freshNode},
      {checkRun, untouchedReply},
      {{{floorCopy, message, floorOut, std::to_string(figures.quoteBytes)}, scratch, ""}, noFloor},
      {{{"cat", message}, scratch, "", copied}, noCopy},
      {{{"cp", message, copied}, scratch, ""}, noCopy},
      {{{"fmt", "-w", "64", message}, scratch, "", copied}, noCopy},
      {{{"cksum", keptQuote}, scratch, "", copied}, noCopy},
      {initialsRun, freshInitialsNode},
      {onePassQuote, freshNode},
      {onePassCheck, untouchedReply}};
  // par reads its standard input: a shell hands it the message.
  bool havePar = ::system("command -v par >/dev/null 2>&1") == 0;
  if (havePar) trials.push_back({{{"sh", "-c", "exec par 64 < \"$0\"", message}, scratch, "", copied}, noCopy});
  std::vector<Measurement> m = MeasureInRounds(trials, input.runs);
  figures.quote = m[0];
  figures.check = m[1];
  figures.floor = m[2];
  figures.cat = m[3];
  figures.cp = m[4];
  figures.fmt = m[5];
  figures.cksum = m[6];
  figures.initials = m[7];
  figures.onePassQuote = m[8];
  figures.onePassCheck = m[9];
  if (havePar) figures.par = m[10];
  noFloor();
  freshInitialsNode();
  ::unlink(copied.c_str());
  ::unlink(keptQuote.c_str());
  ::unlink(message.c_str());
  return figures;
}

double Ms(const Measurement& m) { return m.medianSeconds * 1000.0; }
// Takes KiB, as ru_maxrss gives them: 1536 becomes 1.5.
double MiB(long kib) { return static_cast<double>(kib) / 1024.0; }
// The result is in MiB too, despite the name: 52428800 bytes give 50.0.
double Mb(std::size_t bytes) { return static_cast<double>(bytes) / kMiB; }

void PrintFigures(const BenchInput& input, const Figures& f) {
  Print("\n%s: %s\n", input.name, input.description);
  Print(
      "  message %.3f MiB, quote %.3f MiB; median wall time of %d runs in turn (fastest to slowest); load %.1f to "
      "%.1f\n",
      Mb(f.messageBytes), Mb(f.quoteBytes), input.runs, f.quote.loadLow, f.quote.loadHigh);
  if (!f.quoteWritten) Print("  !! the quote run did not write QUOTES.CRC\n");
  if (!f.checkDeletedQuote) Print("  !! check mode did not delete the unchanged quote\n");
  auto row = [](const char* what, const Measurement& m, std::size_t bytes) {
    if (m.medianSeconds == 0) return;  // not measured (par missing)
    Print("  %-24s %9.2f ms (%.2f to %.2f) %8.1f MiB/s %7.2f MiB peak %8.2f ms CPU%s\n", what, Ms(m),
          m.fastestSeconds * 1000.0, m.slowestSeconds * 1000.0, m.medianSeconds > 0 ? Mb(bytes) / m.medianSeconds : 0.0,
          MiB(m.peakKib), m.medianCpuSeconds * 1000.0, m.allExitedZero ? "" : "  (non-zero exit)");
  };
  row("citemakr MSG QUOTE", f.quote, f.messageBytes);
  row("citemakr QUOTE /C", f.check, f.quoteBytes);
  row("floor_copy MSG", f.floor, f.messageBytes);
  row("cat MSG", f.cat, f.messageBytes);
  row("cp MSG COPY", f.cp, f.messageBytes);
  row("fmt -w 64 MSG", f.fmt, f.messageBytes);
  row("cksum QUOTE", f.cksum, f.quoteBytes);
  row("citemakr, style B JD>", f.initials, f.messageBytes);
  row("citemakr --threads=1 MSG", f.onePassQuote, f.messageBytes);
  row("citemakr --threads=1 /C", f.onePassCheck, f.quoteBytes);
  row("par 64 < MSG", f.par, f.messageBytes);
}

// Raised by PrintTarget alone, for the targets of PrintTargets and the option costs alike.
int targetsMissed = 0;

// True when this machine's load leaves 3 CPUs or more idle now, as a run
// with the default thread count sees it (the running count of
// /proc/loadavg, this process one of them).
bool DefaultRunsOnThreads() {
  double load1 = 0, load5 = 0, load15 = 0;
  int running = 0, all = 0;
  FILE* file = std::fopen("/proc/loadavg", "r");
  if (file == nullptr) return false;
  bool read = std::fscanf(file, "%lf %lf %lf %d/%d", &load1, &load5, &load15, &running, &all) == 5;
  std::fclose(file);
  long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return read && online - (running - 1) >= 3;
}

// ratio is the measured figure, limit the target; lowerIsBetter tells
// which side of the limit meets it.
void PrintTarget(const char* what, double ratio, double limit, bool lowerIsBetter, const char* unit) {
  // A figure exactly on the limit meets the target.
  bool met = lowerIsBetter ? ratio <= limit : ratio >= limit;
  if (!met) ++targetsMissed;
  Print("  [%s] %s: %.2f%s (target %s %.2f%s)", met ? "met   " : "MISSED", what, ratio, unit,
        lowerIsBetter ? "<=" : ">=", limit, unit);
  // The factor is above 1 in both directions: 1.8 against a limit of 1.2 needs 1.50x, and 8
  // against a minimum of 10 needs 1.25x.
  if (!met) Print(", needs to get %.2fx better", lowerIsBetter ? ratio / limit : limit / ratio);
  Print("\n");
}

// Raised only in PrintTargetOn. MeasureOptionCosts calls PrintTarget directly, so main adds the
// number of its options to the total.
int targetsSet = 0;

// A target that does not apply here (one of the other file system, or of
// idle CPUs on a busy machine) is shown, not counted; why not is said.
void PrintTargetOn(bool applies, const char* what, double ratio, double limit, bool lowerIsBetter, const char* unit,
                   const char* whyNot = "the target is for the other file system") {
  if (applies) {
    ++targetsSet;
    return PrintTarget(what, ratio, limit, lowerIsBetter, unit);
  }
  Print("  [figure] %s: %.2f%s (%s)\n", what, ratio, unit, whyNot);
}

void PrintTargets(const BenchInput* inputs, const std::vector<Figures>& all, bool onTmpfs) {
  const Figures& typical = all[0];
  const Figures& ordinary = all[1];
  const Figures& oneLine = all[2];
  Print("\ntargets (each a ratio within this run; on %s; load %.1f to %.1f during the 50 MB rounds)\n",
        onTmpfs ? "tmpfs" : "a disk-backed file system", ordinary.quote.loadLow, ordinary.quote.loadHigh);
  double quoteAndCheck = ordinary.quote.medianSeconds + ordinary.check.medianSeconds;
  PrintTargetOn(true, "50 MB message: fmt -w 64 time / (quote + check) time",
                ordinary.fmt.medianSeconds / quoteAndCheck, onTmpfs ? 9.0 : 12.0, false, "x");
  if (ordinary.par.medianSeconds > 0) {
    PrintTargetOn(!onTmpfs, "50 MB message: par 64 time / (quote + check) time",
                  ordinary.par.medianSeconds / quoteAndCheck, 25.0, false, "x");
  }
  PrintTargetOn(!onTmpfs, "50 MB message: quote run time / floor_copy time",
                ordinary.quote.medianSeconds / ordinary.floor.medianSeconds, 1.8, true, "x");
  PrintTargetOn(true, "50 MB quote: check mode time / cksum time",
                ordinary.check.medianSeconds / ordinary.cksum.medianSeconds, 0.5, true, "x");
  PrintTargetOn(true, "5 KB message: quote run time / cp time", typical.quote.medianSeconds / typical.cp.medianSeconds,
                1.2, true, "x");
  for (std::size_t i = 1; i < all.size(); ++i) {
    if (inputs[i].plan.shape == BodyShape::kOneLine || inputs[i].plan.shape == BodyShape::kOneWord) continue;
    std::string what = std::string("peak memory, ") + inputs[i].name + " quote run minus 5 KB quote run";
    PrintTargetOn(true, what.c_str(), MiB(all[i].quote.peakKib - typical.quote.peakKib), 1.5, true, " MiB");
  }
  double perMbOneLine = oneLine.quote.medianSeconds / Mb(oneLine.messageBytes);
  double perMbOrdinary = ordinary.quote.medianSeconds / Mb(ordinary.messageBytes);
  PrintTargetOn(true, "10 MB single line: quote time per MiB / that of the 50 MB message", perMbOneLine / perMbOrdinary,
                2.0, true, "x");
  PrintTargetOn(true, "10 MB single line: quote run peak memory / line size",
                MiB(oneLine.quote.peakKib) / Mb(oneLine.messageBytes), 3.0, true, "x");
  // The default thread count takes more than one thread only where 3 CPUs
  // or more are idle: only then is it set against the single pass.
  PrintTargetOn(DefaultRunsOnThreads(), "50 MB message, idle CPUs: quote time / --threads=1 quote time",
                ordinary.quote.medianSeconds / ordinary.onePassQuote.medianSeconds, 0.85, true, "x",
                "fewer than 3 CPUs idle now: the target is for idle ones");
  PrintTargetOn(true, "50 MB message: quote CPU time / --threads=1 CPU time",
                ordinary.quote.medianCpuSeconds / ordinary.onePassQuote.medianCpuSeconds, 2.0, true, "x");
  // Every other shape no slower than the single pass (5% for noise).
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i == 1) continue;
    std::string what = std::string(inputs[i].name) + ": quote time / --threads=1 quote time";
    PrintTargetOn(true, what.c_str(), all[i].quote.medianSeconds / all[i].onePassQuote.medianSeconds, 1.05, true, "x");
  }
  PrintTargetOn(true, "50 MB message: initials style (B, \" %i> \") quote time / style 1 quote time",
                ordinary.initials.medianSeconds / ordinary.quote.medianSeconds, 1.2, true, "x");
}

// Not a target, but what no message may do: a quote run's memory should
// not follow the size of the message.
void PrintMemoryGrowth(const BenchInput* inputs, const std::vector<Figures>& figures) {
  Print("\nquote run peak memory above the 5 KB message's\n");
  for (std::size_t i = 1; i < figures.size(); ++i) {
    double above = MiB(figures[i].quote.peakKib - figures[0].quote.peakKib);
    // The mark appears above 1.0 MiB and only for bodies of many lines. It is a remark in the
    // output and changes neither counter.
    Print("  %-11s %7.2f MiB for %.0f MiB of message%s\n", inputs[i].name, above, Mb(figures[i].messageBytes),
          above > 1.0 && inputs[i].plan.shape != BodyShape::kOneLine && inputs[i].plan.shape != BodyShape::kOneWord
              ? "  <- grows with the size of the message"
              : "");
  }
}

// What a long option may cost: the quote run of a message with it, against
// the same run without it, in the same rounds.
struct OptionCost {
  const char* option;
  double limit;  // the most the option's run may take, in default runs
};

const OptionCost kOptionCosts[] = {
    {"--charset=utf-8", 1.5},
    // Reads every line's kind and lays out paragraphs: more work a byte.
    {"--reflow=paragraphs", 2.0},
};

void MeasureOptionCosts(const std::string& citemakr, const std::string& scratch, const BenchInput& input) {
  std::string message = scratch + "/" + input.name + ".msg";
  std::string workDir = scratch + "/node";
  std::string quote = workDir + "/" + kQuoteName;
  std::string record = workDir + "/" + kRecordName;
  ::mkdir(workDir.c_str(), 0755);
  if (!WriteMessageFile(message, input.plan)) return;
  auto freshNode = [&] {
    ::unlink(quote.c_str());
    ::unlink(record.c_str());
  };
  Print("\noption costs on the %s message (quote run with the option / without it, same rounds)\n", input.name);
  for (const OptionCost& cost : kOptionCosts) {
    ChildCommand plain{{citemakr, message, kQuoteName}, workDir, "y1"};
    ChildCommand withOption{{citemakr, cost.option, message, kQuoteName}, workDir, "y1"};
    std::vector<Measurement> m = MeasureInRounds({{plain, freshNode}, {withOption, freshNode}}, input.runs);
    Print("  %-20s %9.2f ms against %.2f ms%s\n", cost.option, Ms(m[1]), Ms(m[0]),
          m[0].allExitedZero && m[1].allExitedZero ? "" : "  (non-zero exit)");
    std::string what = std::string(cost.option) + ": quote time / default quote time";
    PrintTarget(what.c_str(), m[1].medianSeconds / m[0].medianSeconds, cost.limit, true, "x");
  }
  freshNode();
  ::unlink(message.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    Print("usage: program_bench CITEMAKR_BINARY SCRATCH_DIR [RUNS]\n");
    return 1;
  }
  std::string citemakr = AbsolutePath(argv[1]);
  std::string scratch = AbsolutePath(argv[2]);
  int runs = argc > 3 ? std::atoi(argv[3]) : 5;
  if (runs < 1) runs = 1;
  std::string floorCopy = AbsolutePath(argc > 4 ? argv[4] : "floor_copy");
  if (argc > 5) UseStaticLauncher(AbsolutePath(argv[5]));
  const BenchInput inputs[] = {
      {"typical", "a typical message of about 5 KB", {BodyShape::kEditorLines, 5 * 1024, 1}, runs * 5},
      {"ordinary",
       "50 MB of 40- to 79-byte lines in paragraphs, some color codes",
       {BodyShape::kEditorLines, 50 * kMiB, 2},
       runs},
      {"one-line", "a body of one 10 MB line of words", {BodyShape::kOneLine, 10 * kMiB, 3}, runs},
      {"one-word", "a body of one 10 MB line without a blank", {BodyShape::kOneWord, 10 * kMiB, 4}, runs},
      {"wide-lines", "20 MB of lines close to 200 bytes", {BodyShape::kWideLines, 20 * kMiB, 5}, runs},
      {"long-lines",
       "200 MB of 286-byte lines in one paragraph",
       {BodyShape::kLongLines, 200 * kMiB, 6},
       (runs + 1) / 2},
  };
  std::vector<Figures> figures;
  for (const BenchInput& input : inputs) {
    figures.push_back(MeasureInput(citemakr, floorCopy, scratch, input));
    PrintFigures(input, figures.back());
  }
  PrintMemoryGrowth(inputs, figures);
  struct statfs where {};
  bool onTmpfs = ::statfs(scratch.c_str(), &where) == 0 && where.f_type == TMPFS_MAGIC;
  PrintTargets(inputs, figures, onTmpfs);
  MeasureOptionCosts(citemakr, scratch, inputs[1]);
  int nodesSet = 0;
  targetsMissed += MeasureManyNodes(citemakr, scratch, runs, nodesSet);
  Print("\n%d of %zu targets missed\n", targetsMissed, targetsSet + nodesSet + std::size(kOptionCosts));
  return 0;
}
