// Runs the real citemakr binary for end-to-end tests: in a fresh working
// directory, with keys on a pipe or through a pseudo-terminal.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

struct RunOptions {
  std::vector<std::string> args;   // the parameters, without the program name
  std::string keys;                // bytes fed to standard input, then EOF
  std::string workDir;             // "" = the current directory
  bool keepInputOpen = false;      // do not close stdin after the keys
  bool stdinClosed = false;        // start with fd 0 closed
  std::string stdoutPath;          // "" = capture; else stdout opened on this file
  bool stdoutClosed = false;       // start with fd 1 closed
  std::string stderrPath;          // "" = the test's own; else stderr opened on this file
  int timeoutMs = 5000;            // the child is killed after this
  int fileMask = -1;               // the child's umask, when set
  bool unprivileged = false;       // when run as root, the child runs as nobody
  bool nonBlockingOutput = false;  // stdout a small non-blocking pipe, read slowly
  long fileSizeLimit = -1;         // the child's RLIMIT_FSIZE in bytes, when set
  std::string stdinPath;           // "" = the keys; else stdin opened on this file
};

struct RunResult {
  int exitCode = -1;  // exit status; 128 + signal when killed by one
  bool timedOut = false;
  std::string output;  // everything written to standard output
  long elapsedMs = 0;
};

RunResult RunCiteMaker(const RunOptions& options);

// The same from a child of the test, so that the peak memory of the
// children read there is the program's alone and no earlier run's.
struct MeasuredRun {
  long exitCode = -1;
  long peakKb = -1;  // the largest resident set (ru_maxrss)
};
MeasuredRun RunCiteMakerMeasured(const RunOptions& options);

// Reads what is available from fd into out; false once fd has ended.
bool Drain(int fd, std::string& out);

// Through a pseudo-terminal: keys are typed one chunk at a time (each
// written when the program has been silent for a moment), then the
// terminal's settings are read back after the program has ended.
struct PtyStep {
  std::string keys;          // bytes to type
  int signal = 0;            // or a signal to send to the program
  bool hangUp = false;       // or close the terminal (the caller hangs up)
  int waitMs = 150;          // how long to wait before this step
  bool stopReading = false;  // from this step on nothing is read: a stalled line
};
struct PtyResult {
  int exitCode = -1;
  bool timedOut = false;
  std::string output;
  bool modeRestored = false;  // the terminal's settings equal those before
  long elapsedAfterLastStepMs = 0;
};
PtyResult RunCiteMakerOnPty(const std::vector<std::string>& args, const std::vector<PtyStep>& steps,
                            const std::string& workDir = "", int timeoutMs = 5000);

// In a child after fork(): closes the pty's master and makes slave the
// controlling terminal of a new session and the child's standard input
// and output (and error, when asked).
void AttachToTerminal(int master, int slave, bool alsoStderr);

// In a child after fork(), as root: becomes the other user the
// unprivileged runs run as (nobody), with none of the tests' groups
// (which a run as that user must not borrow); false when that fails.
bool BecomeAnotherUser();

// Path of the built binary, and of a file in tests/data.
std::string CiteMakerBinary();
std::string TestDataPath(std::string_view name);

// Milliseconds since start, by the steady clock.
long MsSince(std::chrono::steady_clock::time_point start);
// The example configuration, as shipped and installed.
std::string ExampleConfig();

// A new empty directory under the system's temporary directory.
std::string MakeTempDir();

// A fresh working directory for a test, removed with everything in it at
// the end of its scope.
struct TempDir {
  std::string path = MakeTempDir();
  TempDir() = default;
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  std::string At(const std::string& name) const { return path + "/" + name; }
};

// Runs citemakr in dir with args and keys on a pipe.
RunResult RunIn(const TempDir& dir, std::vector<std::string> args, std::string keys = "");

// True when opening path with flags is refused with EACCES, which some
// system files do even for root (tests run as root in CI).
bool OpenIsRefused(const char* path, int flags);
std::string ReadFileBytes(const std::string& path);  // "" when missing
void WriteFileBytes(const std::string& path, std::string_view bytes);
bool PathExists(const std::string& path);
// text's lines, split at each LF (a CR before it stays).
std::vector<std::string> SplitLines(const std::string& text);
