// Every file operation of every mode, failed through the file seam: each
// failure ends with its run-time error (or the code the mode gives it),
// and a quote mode that does not finish leaves no quote and no record.
// The modes run in a child process as main runs them, with keys on a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "config/config.h"
#include "driver/run_chosen_mode.h"
#include "driver/run_mode.h"
#include "fingerprint/fingerprint.h"
#include "options/command_line.h"
#include "options/program_options.h"
#include "platform/exit.h"
#include "platform/failing_file_system.h"
#include "quote/output/test_run.h"
#include "quote/styles/style_table.h"
#include "support/run_program.h"

namespace {

const std::string kMessage = "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nThanks for the tip.\r\nIt works now.\r\n";
// A failed save in setup must leave exactly these bytes in CITEMAKR.CFG.
const std::string kConfig = "3602\r\nMine\r\nhead\r\nfoot\r\n";

// What the parent learns of one child run. The exit code stays -1 when the pipes cannot be made,
// and the calls come back through a log file because the child's memory is its own.
struct Outcome {
  int exitCode = -1;
  std::string output;
  std::vector<RecordedCall> calls;
};

// Set only in the child, after the fork. They are globals because WriteCallLog runs as an exit
// step and takes no arguments.
FailingFileSystem* childFileSystem = nullptr;
std::string childLogPath;

// Runs in the child at its end: the calls made, one "call path" a line.
void WriteCallLog() {
  // Plain system calls, not the file seam: the log's own calls must be neither recorded nor
  // failed.
  int fd = ::open(childLogPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (const RecordedCall& call : childFileSystem->calls) {
    std::string line = std::string(FileCallName(call.call)) + " " + call.path + "\n";
    ssize_t ignored = ::write(fd, line.data(), line.size());
    (void)ignored;
  }
  ::close(fd);
}

[[noreturn]] void RunAsMain(const std::vector<std::string>& args) {
  ProgramOptions options = TestOptions();
  CommandLine line = ParseCommandLine(args, options);
  ConsoleInit();
  const RunContext run = MakeRunContext(options, ReadConfiguration(ConfigFileOf(options)));
  RunChosenMode(run, ChooseRunMode(line.params));
}

// Turns the log of WriteCallLog back into calls and relies on the newline after each line. A line
// is split at its first blank, so a path may hold blanks itself. The call is found by comparing
// its name with that of each FileCall value; an unknown name adds nothing.
std::vector<RecordedCall> ReadCallLog(const std::string& path) {
  std::vector<RecordedCall> calls;
  std::string log = ReadFileBytes(path);
  for (std::size_t start = 0; start < log.size();) {
    std::size_t end = log.find('\n', start);
    std::string line = log.substr(start, end - start);
    start = end + 1;
    std::size_t blank = line.find(' ');
    for (int call = 0; call <= static_cast<int>(kLastFileCall); ++call) {
      if (FileCallName(static_cast<FileCall>(call)) == line.substr(0, blank)) {
        calls.push_back({static_cast<FileCall>(call), line.substr(blank + 1)});
      }
    }
  }
  return calls;
}

Outcome RunWithFailures(const TempDir& dir, const std::vector<std::string>& args, const std::string& keys,
                        const std::vector<FileFailure>& failures, const std::vector<SignalAfterCall>& signals = {}) {
  Outcome outcome;
  // A run that ends before it reads its keys closes the pipe: the write
  // below then fails instead of killing the test.
  signal(SIGPIPE, SIG_IGN);
  TempDir logDir;
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return outcome;
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path.c_str()) != 0) _exit(121);
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
    static FailingFileSystem fileSystem;
    fileSystem.failures = failures;
    fileSystem.signals = signals;
    childFileSystem = &fileSystem;
    childLogPath = logDir.At("calls");
    AddExitStep(WriteCallLog);  // the first step added runs last
    UseFileSystem(&fileSystem);
    RunAsMain(args);
  }
  close(in[0]);
  close(out[1]);
  ssize_t ignored = write(in[1], keys.data(), keys.size());
  (void)ignored;
  close(in[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    outcome.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.calls = ReadCallLog(logDir.At("calls"));
  return outcome;
}

// The new files that QUOTES.CRC and CITEMAKR.CFG are written as before
// they take their names; their random part as a failure's pattern.
const char* const kReplacedNames[] = {"QUOTES.CRC.", "CITEMAKR.CFG."};

// Maps a name with a random ending to the pattern a failure uses: "QUOTES.CRC.x7" becomes
// "QUOTES.CRC.*". The final dot in the prefixes matters: "QUOTES.CRC" itself stays as it is, so
// the finished file and the new one can be failed separately.
std::string FailurePath(const std::string& path) {
  for (const char* name : kReplacedNames) {
    if (path.rfind(name, 0) == 0) return std::string(name) + "*";
  }
  return path;
}

// New files that runs killed outright left two hours ago, planted by the
// modes that have them: the next run removes them, or leaves them when it
// cannot, and either is right.
const char* const kStaleNames[] = {"QUOTES.CRC.Ab3xY9", "CITEMAKR.CFG.Ab3xY9"};

bool IsPlantedStaleName(const std::string& name) {
  return std::find(std::begin(kStaleNames), std::end(kStaleNames), name) != std::end(kStaleNames);
}

// Such new files left in dir: a run must never leave one behind.
std::vector<std::string> LeftoversIn(const TempDir& dir) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
    std::string name = entry.path().filename().string();
    if (FailurePath(name) != name && !IsPlantedStaleName(name)) found.push_back(name);
  }
  return found;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  // The size is compared first; with a longer tail the subtraction would wrap around.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct Mode {
  const char* name;
  std::vector<std::string> args;
  std::string keys;
  bool configExists;
  bool quoteExists;          // a finished quote and its record, as check mode finds them
  bool plantedLink = false;  // quote.txt is a dangling link to CITEMAKR.CFG
  bool staleNames = false;   // kStaleNames are there
  bool largeQuote = false;   // the quote is large enough to be read in parts
};

const Mode kQuoteMode{"quote", {"msg.txt", "quote.txt"}, "y1", true, false};
const Mode kQuoteModeWithoutConfig{"quote without CITEMAKR.CFG", {"msg.txt", "quote.txt"}, "y1", false, false};
const Mode kQuoteModeThroughALink{"quote through a link", {"msg.txt", "quote.txt"}, "y1", false, false, true};
const Mode kCheckMode{"check", {"quote.txt", "/C"}, "", false, true};
const Mode kCheckModeInParts{"check in parts", {"--threads=4", "quote.txt", "/C"}, "", false, true, false, false, true};
const Mode kSetupSave{"setup, saved", {"/S"}, "1S", true, false};
const Mode kSetupNewFile{"setup, saved to a new file", {"/S"}, "1S", false, false};
const Mode kQuoteModeAfterAKilledRun{
    "quote after a killed run", {"msg.txt", "quote.txt"}, "y1", true, false, false, true};
const Mode kSetupAfterAKilledRun{"setup after a killed run", {"/S"}, "1S", true, false, false, true};
const Mode kModes[] = {kQuoteMode,    kQuoteModeWithoutConfig,   kCheckMode,           kCheckModeInParts, kSetupSave,
                       kSetupNewFile, kQuoteModeAfterAKilledRun, kSetupAfterAKilledRun};

// A finished quote of kMessage and its record, made by a real run.
void MakeFinishedQuote(const TempDir& dir) {
  TempDir source;
  WriteFileBytes(source.At("msg.txt"), kMessage);
  ASSERT_EQ(RunWithFailures(source, kQuoteModeWithoutConfig.args, "y1", {}).exitCode, 0);
  // Quote and record come from the same run, so they match, as check mode needs to end normally.
  WriteFileBytes(dir.At("quote.txt"), ReadFileBytes(source.At("quote.txt")));
  WriteFileBytes(dir.At("QUOTES.CRC"), ReadFileBytes(source.At("QUOTES.CRC")));
}

void Prepare(const TempDir& dir, const Mode& mode) {
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  if (mode.configExists) WriteFileBytes(dir.At("CITEMAKR.CFG"), kConfig);
  if (mode.quoteExists && !mode.largeQuote) MakeFinishedQuote(dir);
  if (mode.largeQuote) {
    // 40 blocks of 64 KiB: on four threads, parts of 640 KiB, each read
    // in reads of 256, 256 and 128 KiB, then the look past the end: 13
    // reads. And its record.
    std::string quote;
    for (int i = 0; quote.size() < 40 * 64 * 1024; ++i)
      quote +=
          "\x03"
          "7Quoted line " +
          std::to_string(i) + ".\r\n";
    quote.resize(40 * 64 * 1024);
    WriteFileBytes(dir.At("quote.txt"), quote);
    WriteFileBytes(dir.At("QUOTES.CRC"), FingerprintFile(dir.At("quote.txt"), FingerprintOpen::kReadOnly));
  }
  if (mode.plantedLink) {
    ASSERT_EQ(::symlink("CITEMAKR.CFG", dir.At("quote.txt").c_str()), 0);
  }
  if (mode.staleNames) {
    for (const char* name : kStaleNames) {
      WriteFileBytes(dir.At(name), "left over");
      timespec times[2] = {{std::time(nullptr) - 2 * 3600, 0}, {std::time(nullptr) - 2 * 3600, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, dir.At(name).c_str(), times, 0), 0);
    }
  }
}

struct Failure {
  const char* name;
  // A reference, because the table test recognizes the mode by its address.
  const Mode& mode;
  FileFailure failure;
  int exitCode;
  const char* location;  // the run-time error's "RRRR:OOOO", or "" when none is written
};

const Failure kFailures[] = {
    {"message cannot be opened", kQuoteMode, {FileCall::kOpen, "msg.txt", 1, ENOENT}, 2, ""},
    {"message read fails", kQuoteMode, {FileCall::kRead, "msg.txt", 1, EIO}, 100, "0004:0003"},
    {"message close fails", kQuoteMode, {FileCall::kClose, "msg.txt", 1, EIO}, 101, "0004:0005"},
    {"quote cannot be created", kQuoteMode, {FileCall::kOpen, "quote.txt", 1, EACCES}, 2, ""},
    {"quote write on a full disk", kQuoteMode, {FileCall::kWrite, "quote.txt", 1, ENOSPC}, 101, "0005:0004"},
    {"quote write over the size limit", kQuoteMode, {FileCall::kWrite, "quote.txt", 1, EFBIG}, 101, "0005:0004"},
    {"quote close fails", kQuoteMode, {FileCall::kClose, "quote.txt", 1, EIO}, 101, "0005:0005"},
    {"record cannot be created", kQuoteMode, {FileCall::kOpenat, "QUOTES.CRC.*", 1, EACCES}, 5, "0006:0002"},
    {"record write on a full disk", kQuoteMode, {FileCall::kWrite, "QUOTES.CRC.*", 1, ENOSPC}, 101, "0006:0004"},
    {"record close fails", kQuoteMode, {FileCall::kClose, "QUOTES.CRC.*", 1, EIO}, 101, "0006:0005"},
    {"record cannot take its name", kQuoteMode, {FileCall::kRenameat, "QUOTES.CRC.*", 1, EACCES}, 5, "0006:0002"},
    {"record's name taken every time", kQuoteMode, {FileCall::kOpenat, "QUOTES.CRC.*", 0, EEXIST}, 5, "0006:0002"},
    {"configuration cannot be opened", kQuoteMode, {FileCall::kOpenat, "CITEMAKR.CFG", 1, EACCES}, 5, "0003:0001"},
    {"configuration's folder cannot be opened", kQuoteMode, {FileCall::kOpenat, ".", 1, EACCES}, 5, "0003:0001"},
    {"configuration cannot be looked at", kQuoteMode, {FileCall::kFstatat, "CITEMAKR.CFG", 1, EIO}, 5, "0003:0001"},
    {"record's folder cannot be opened", kQuoteModeWithoutConfig, {FileCall::kOpenat, ".", 1, EACCES}, 5, "0006:0002"},
    {"record's folder cannot be listed", kQuoteModeWithoutConfig, {FileCall::kOpenat, ".", 2, EACCES}, 0, ""},
    {"record's folder cannot be read", kQuoteModeAfterAKilledRun, {FileCall::kFdopendir, ".", 1, EIO}, 0, ""},
    {"record's folder's names cannot be read", kQuoteModeAfterAKilledRun, {FileCall::kReaddir, ".", 1, EIO}, 0, ""},
    {"stale record cannot be looked at",
     kQuoteModeAfterAKilledRun,
     {FileCall::kFstatat, "QUOTES.CRC.Ab3xY9", 1, EIO},
     0,
     ""},
    {"stale record cannot be removed",
     kQuoteModeAfterAKilledRun,
     {FileCall::kUnlinkat, "QUOTES.CRC.Ab3xY9", 1, EACCES},
     0,
     ""},
    {"record's folder cannot be closed", kQuoteModeWithoutConfig, {FileCall::kClose, ".", 0, EIO}, 0, ""},
    {"configuration read fails", kQuoteMode, {FileCall::kRead, "CITEMAKR.CFG", 1, EIO}, 100, "0003:0003"},
    {"configuration close fails", kQuoteMode, {FileCall::kClose, "CITEMAKR.CFG", 1, EIO}, 101, "0003:0005"},
    {"a planted link cannot be read", kQuoteModeThroughALink, {FileCall::kReadlinkat, "quote.txt", 1, EIO}, 2, ""},
    {"screen write fails", kQuoteMode, {FileCall::kWrite, "<stdout>", 1, EIO}, 101, ""},
    {"key read fails", kQuoteMode, {FileCall::kRead, "<stdin>", 1, EIO}, 255, ""},
    {"check: quote cannot be opened", kCheckMode, {FileCall::kOpen, "quote.txt", 1, EACCES}, 103, "0005:0003"},
    {"check: quote read fails", kCheckMode, {FileCall::kRead, "quote.txt", 1, EIO}, 100, "0005:0003"},
    {"check: a part's first read fails", kCheckModeInParts, {FileCall::kPread, "quote.txt", 1, EIO}, 100, "0005:0003"},
    {"check: a part's later read fails", kCheckModeInParts, {FileCall::kPread, "quote.txt", 7, EIO}, 100, "0005:0003"},
    {"check: the look past the end fails",
     kCheckModeInParts,
     {FileCall::kPread, "quote.txt", 13, EIO},
     100,
     "0005:0003"},
    {"check: quote close fails", kCheckMode, {FileCall::kClose, "quote.txt", 1, EIO}, 101, "0005:0005"},
    {"check: record cannot be opened", kCheckMode, {FileCall::kOpen, "QUOTES.CRC", 1, EACCES}, 5, "0006:0001"},
    {"check: record read fails", kCheckMode, {FileCall::kRead, "QUOTES.CRC", 1, EIO}, 100, "0006:0003"},
    {"check: quote cannot be deleted", kCheckMode, {FileCall::kUnlink, "quote.txt", 1, EACCES}, 5, "0005:0006"},
    {"setup: configuration cannot be opened to save",
     kSetupSave,
     {FileCall::kOpenat, "CITEMAKR.CFG", 2, EACCES},
     5,
     "0003:0001"},
    {"setup: configuration read fails while saving",
     kSetupSave,
     {FileCall::kRead, "CITEMAKR.CFG", 2, EIO},
     100,
     "0003:0003"},
    {"setup: save on a full disk", kSetupSave, {FileCall::kWrite, "CITEMAKR.CFG.*", 1, ENOSPC}, 101, "0003:0004"},
    {"setup: close after reading fails", kSetupSave, {FileCall::kClose, "CITEMAKR.CFG", 2, EIO}, 101, "0003:0005"},
    {"setup: close after saving fails", kSetupSave, {FileCall::kClose, "CITEMAKR.CFG.*", 1, EIO}, 101, "0003:0005"},
    {"setup: saved file cannot be made",
     kSetupSave,
     {FileCall::kOpenat, "CITEMAKR.CFG.*", 1, ENOSPC},
     101,
     "0003:0002"},
    {"setup: mode cannot be kept", kSetupSave, {FileCall::kFchmod, "CITEMAKR.CFG.*", 1, EIO}, 5, "0003:0002"},
    {"setup: saved file cannot take its name",
     kSetupSave,
     {FileCall::kRenameat, "CITEMAKR.CFG.*", 1, EXDEV},
     5,
     "0003:0002"},
    {"setup: new file cannot be created",
     kSetupNewFile,
     {FileCall::kOpenat, "CITEMAKR.CFG.*", 1, EROFS},
     5,
     "0003:0002"},
    {"setup: new file write fails", kSetupNewFile, {FileCall::kWrite, "CITEMAKR.CFG.*", 1, EIO}, 101, "0003:0004"},
    {"setup: the stale file cannot be removed",
     kSetupAfterAKilledRun,
     {FileCall::kUnlinkat, "CITEMAKR.CFG.Ab3xY9", 1, EPERM},
     0,
     ""},
    {"setup: the folder cannot be opened", kSetupSave, {FileCall::kOpenat, ".", 2, EACCES}, 5, "0003:0001"},
    {"setup: new file cannot take its name",
     kSetupNewFile,
     {FileCall::kRenameat, "CITEMAKR.CFG.*", 1, EACCES},
     5,
     "0003:0002"},
};

// GoogleTest prints a parameter through this function, found because it shares Failure's
// namespace; a failed test then shows the row's name.
void PrintTo(const Failure& failure, std::ostream* out) { *out << failure.name; }

class FileFailureTest : public testing::TestWithParam<Failure> {};

TEST_P(FileFailureTest, EndsWithItsErrorAndLeavesNoUnfinishedQuote) {
  const Failure& f = GetParam();
  TempDir dir;
  Prepare(dir, f.mode);
  Outcome r = RunWithFailures(dir, f.mode.args, f.mode.keys, {f.failure});
  EXPECT_EQ(r.exitCode, f.exitCode);
  if (f.location[0] != '\0') {
    char tail[64];
    std::snprintf(tail, sizeof tail, "Runtime error %03d at %s.\r\n", f.exitCode, f.location);
    EXPECT_TRUE(EndsWith(r.output, tail)) << "expected " << tail;
  } else {
    EXPECT_EQ(r.output.find("Runtime error"), std::string::npos);
  }
  EXPECT_EQ(ReadFileBytes(dir.At("msg.txt")), kMessage);
  if (&f.mode == &kQuoteMode) {
    EXPECT_FALSE(PathExists(dir.At("quote.txt")));
    EXPECT_FALSE(PathExists(dir.At("QUOTES.CRC")));
  }
  if (&f.mode == &kQuoteModeThroughALink) {
    EXPECT_FALSE(PathExists(dir.At("CITEMAKR.CFG")));
  }
  if (&f.mode == &kCheckMode || &f.mode == &kCheckModeInParts) {
    EXPECT_TRUE(PathExists(dir.At("quote.txt")));
  }
  if (&f.mode == &kSetupSave) {
    EXPECT_EQ(ReadFileBytes(dir.At("CITEMAKR.CFG")), kConfig);
  }
  if (&f.mode == &kSetupNewFile) {
    EXPECT_FALSE(PathExists(dir.At("CITEMAKR.CFG")));
  }
  if (&f.mode == &kQuoteModeAfterAKilledRun || &f.mode == &kSetupAfterAKilledRun) {
    // A stale name the run could not remove stays; it is never an error.
    const char* stale = &f.mode == &kQuoteModeAfterAKilledRun ? kStaleNames[0] : kStaleNames[1];
    EXPECT_TRUE(PathExists(dir.At(stale)));
  }
  if (f.exitCode == 0 && f.mode.args.size() == 2) {
    EXPECT_EQ(ReadFileBytes(dir.At("QUOTES.CRC")), FingerprintFile(dir.At("quote.txt"), FingerprintOpen::kReadOnly));
  }
  EXPECT_TRUE(LeftoversIn(dir).empty());
}

// After a killed run: a run removes the stale new file of the name it
// writes, and only that.
TEST(StaleNameTest, TheRunRemovesTheStaleNameOfWhatItWrites) {
  for (const Mode* mode : {&kQuoteModeAfterAKilledRun, &kSetupAfterAKilledRun}) {
    SCOPED_TRACE(mode->name);
    TempDir dir;
    Prepare(dir, *mode);
    Outcome r = RunWithFailures(dir, mode->args, mode->keys, {});
    EXPECT_EQ(r.exitCode, 0);
    bool quoted = mode == &kQuoteModeAfterAKilledRun;
    EXPECT_EQ(PathExists(dir.At(kStaleNames[0])), !quoted);
    EXPECT_EQ(PathExists(dir.At(kStaleNames[1])), quoted);
  }
}

// A quote or record cut short by a full disk is closed before it is
// removed: an unlinked file still open keeps its blocks, and the run's own
// log line would find the disk still full.
TEST(FileFailureOrderTest, UnfinishedFileIsClosedBeforeItIsRemoved) {
  for (const char* name : {"quote write on a full disk", "record write on a full disk", "setup: save on a full disk"}) {
    const Failure* f = std::find_if(std::begin(kFailures), std::end(kFailures),
                                    [&](const Failure& failure) { return std::string(failure.name) == name; });
    ASSERT_NE(f, std::end(kFailures));
    SCOPED_TRACE(f->name);
    TempDir dir;
    Prepare(dir, f->mode);
    Outcome r = RunWithFailures(dir, f->mode.args, f->mode.keys, {f->failure});
    ASSERT_EQ(r.exitCode, 101);
    std::size_t failed = 0;
    while (failed < r.calls.size() &&
           !(r.calls[failed].call == FileCall::kWrite && FailurePath(r.calls[failed].path) == f->failure.path)) {
      ++failed;
    }
    ASSERT_LT(failed, r.calls.size());
    const std::string path = r.calls[failed].path;
    std::size_t closed = r.calls.size(), unlinked = r.calls.size();
    for (std::size_t i = failed; i < r.calls.size(); ++i) {
      if (r.calls[i].path != path) continue;
      if (r.calls[i].call == FileCall::kClose && closed == r.calls.size()) closed = i;
      if (r.calls[i].call == FileCall::kUnlinkat) unlinked = i;
    }
    EXPECT_LT(unlinked, r.calls.size()) << "never removed";
    EXPECT_LT(closed, unlinked) << "removed while still open";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FileFailureTest, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<Failure>& failure) {
                           // GoogleTest allows no blanks or punctuation in these names, so "check:
                           // quote read fails" becomes "checkquotereadfails". Two rows must still
                           // differ once reduced to letters and digits.
                           std::string name;
                           for (const char* c = failure.param.name; *c != '\0'; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

// Each distinct call (by call and path) that mode makes when nothing
// fails, in the order it first makes it; none when that run fails.
std::vector<RecordedCall> DistinctCallsOf(const Mode& mode) {
  TempDir reference;
  Prepare(reference, mode);
  Outcome normal = RunWithFailures(reference, mode.args, mode.keys, {});
  EXPECT_EQ(normal.exitCode, 0) << mode.name;
  if (normal.exitCode != 0) return {};
  std::vector<RecordedCall> calls;
  std::set<std::pair<int, std::string>> seen;
  for (const RecordedCall& recorded : normal.calls) {
    RecordedCall call{recorded.call, FailurePath(recorded.path)};
    if (seen.insert({static_cast<int>(call.call), call.path}).second) calls.push_back(call);
  }
  EXPECT_FALSE(calls.empty()) << mode.name << ": no call seen, so none would be failed";
  return calls;
}

// Beyond the table: each distinct call that a mode makes, failed in turn.
// Whatever the run then does, a quote mode that does not end with 0 leaves
// no quote and no record, and one that ends with 0 leaves both whole.
TEST(FileFailureSweepTest, EveryCallOfEveryModeFailedInTurn) {
  for (const Mode& mode : kModes) {
    for (const RecordedCall& call : DistinctCallsOf(mode)) {
      for (int error : {EIO, ENOSPC, EACCES}) {
        SCOPED_TRACE(std::string(mode.name) + ": " + std::string(FileCallName(call.call)) + " " + call.path +
                     " fails with " + std::to_string(error));
        TempDir dir;
        Prepare(dir, mode);
        Outcome r = RunWithFailures(dir, mode.args, mode.keys, {{call.call, call.path, 1, error}});
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 2 || r.exitCode == 5 || r.exitCode == 100 || r.exitCode == 101 ||
                    r.exitCode == 103 || r.exitCode == 255)
            << r.exitCode;
        EXPECT_EQ(ReadFileBytes(dir.At("msg.txt")), kMessage);
        EXPECT_TRUE(LeftoversIn(dir).empty());
        if (mode.args == std::vector<std::string>{"/S"} && r.exitCode != 0) {
          EXPECT_EQ(PathExists(dir.At("CITEMAKR.CFG")), mode.configExists);
          if (mode.configExists) {
            EXPECT_EQ(ReadFileBytes(dir.At("CITEMAKR.CFG")), kConfig);
          }
        }
        if (mode.args.size() == 2 && mode.args[1] == "quote.txt") {
          bool finished = r.exitCode == 0;
          EXPECT_EQ(PathExists(dir.At("quote.txt")), finished);
          EXPECT_EQ(PathExists(dir.At("QUOTES.CRC")), finished);
          // A failed look at CITEMAKR.CFG counts as no file: other colors,
          // but still a whole quote with its own fingerprint.
          if (finished) {
            EXPECT_FALSE(ReadFileBytes(dir.At("quote.txt")).empty());
            EXPECT_EQ(ReadFileBytes(dir.At("QUOTES.CRC")),
                      FingerprintFile(dir.At("quote.txt"), FingerprintOpen::kReadOnly));
          }
        }
      }
    }
  }
}

}  // namespace

namespace {

// What a run left, for the checks of a signal's end.
void ExpectNothingLeftOrAllWhole(const TempDir& dir, const Mode& mode, const Outcome& r) {
  EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 255) << r.exitCode;
  EXPECT_EQ(ReadFileBytes(dir.At("msg.txt")), kMessage);
  EXPECT_TRUE(LeftoversIn(dir).empty());
  bool finished = r.exitCode == 0;
  if (mode.args == std::vector<std::string>{"/S"}) {
    EXPECT_EQ(PathExists(dir.At("CITEMAKR.CFG")), finished || mode.configExists);
    if (finished) {
      // "1S": the header color went one up from the file's (or the default's).
      std::string saved = ReadFileBytes(dir.At("CITEMAKR.CFG"));
      EXPECT_EQ(saved.size(), mode.configExists ? kConfig.size() : 4u);
      if (mode.configExists) {
        EXPECT_NE(saved, kConfig);
        EXPECT_EQ(saved.substr(1), kConfig.substr(1));
      }
    } else if (mode.configExists) {
      EXPECT_EQ(ReadFileBytes(dir.At("CITEMAKR.CFG")), kConfig);
    }
  } else {
    EXPECT_EQ(PathExists(dir.At("quote.txt")), finished);
    EXPECT_EQ(PathExists(dir.At("QUOTES.CRC")), finished);
    if (finished) {
      EXPECT_FALSE(ReadFileBytes(dir.At("quote.txt")).empty());
      EXPECT_EQ(ReadFileBytes(dir.At("QUOTES.CRC")), FingerprintFile(dir.At("quote.txt"), FingerprintOpen::kReadOnly));
    }
  }
}

// A signal once the new record (or configuration) is written and closed,
// before it takes its name, ends the run as a signal: exit code 255, the
// new file and the quote gone, the old file as it was. Once it has its
// name the run is finished and ends as a finished run does.
TEST(SignalAroundTheRenameTest, BeforeItTheRunEndsAsASignalAfterItAsAFinishedRun) {
  struct Case {
    const Mode& mode;
    const char* name;  // the new file's names
  } cases[] = {{kQuoteMode, "QUOTES.CRC.*"},
               {kQuoteModeWithoutConfig, "QUOTES.CRC.*"},
               {kSetupSave, "CITEMAKR.CFG.*"},
               {kSetupNewFile, "CITEMAKR.CFG.*"}};
  for (const Case& c : cases) {
    for (int signal : {SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(c.mode.name) + ", signal " + std::to_string(signal));
      {
        TempDir dir;
        Prepare(dir, c.mode);
        Outcome r = RunWithFailures(dir, c.mode.args, c.mode.keys, {}, {{FileCall::kClose, c.name, 1, signal}});
        EXPECT_EQ(r.exitCode, 255);
        ExpectNothingLeftOrAllWhole(dir, c.mode, r);
      }
      {
        TempDir dir;
        Prepare(dir, c.mode);
        Outcome r = RunWithFailures(dir, c.mode.args, c.mode.keys, {}, {{FileCall::kRenameat, c.name, 1, signal}});
        EXPECT_EQ(r.exitCode, 0);
        ExpectNothingLeftOrAllWhole(dir, c.mode, r);
      }
    }
  }
}

// Beyond those two: a signal after each distinct call of a writing mode,
// in turn. The run ends as a signal with nothing of it left, or finished
// with everything whole; never a finished file with 255.
TEST(SignalAroundTheRenameTest, ASignalAfterEveryCallOfEveryWritingMode) {
  for (const Mode& mode : {kQuoteMode, kQuoteModeWithoutConfig, kSetupSave, kSetupNewFile}) {
    for (const RecordedCall& call : DistinctCallsOf(mode)) {
      SCOPED_TRACE(std::string(mode.name) + ": SIGTERM after " + std::string(FileCallName(call.call)) + " " +
                   call.path);
      TempDir dir;
      Prepare(dir, mode);
      Outcome r = RunWithFailures(dir, mode.args, mode.keys, {}, {{call.call, call.path, 1, SIGTERM}});
      ExpectNothingLeftOrAllWhole(dir, mode, r);
    }
  }
}

}  // namespace
