/*
 * Starts the program under test as a child process, feeds it input, collects what it writes and
 * reports how it ended. RunCiteMaker does this over two pipes: StartChild prepares the child and
 * execs, while AwaitChild reads output and polls for the end. RunCiteMakerOnPty plays timed steps
 * on a pseudo-terminal instead, and RunCiteMakerMeasured puts one more process around a pipe run
 * to learn its peak memory. A child that fails before the program starts exits with a code from
 * 121 to 124, or 127 when execv fails.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <ftw.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

long MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

namespace {

using Clock = std::chrono::steady_clock;

// The pointers lead into args and binary, so both must outlive the result and stay unchanged until
// execv.
std::vector<char*> Argv(const std::vector<std::string>& args, std::string& binary) {
  std::vector<char*> argv;
  argv.push_back(binary.data());
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// A child killed by SIGKILL (9) gives 128 + 9 = 137, the way a shell reports it.
int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

// Makes a single read. False means the stream is over: end of file, or an error such as the EIO a
// Linux pty master gives once its slave side is closed. EINTR and EAGAIN count as still open.
bool Drain(int fd, std::string& out) {
  char buffer[4096];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    out.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  return n < 0 && (errno == EINTR || errno == EAGAIN);
}

std::string CiteMakerBinary() { return CITEMAKR_BINARY; }

std::string TestDataPath(std::string_view name) { return std::string(CITEMAKR_DATA_DIR) + "/" + std::string(name); }

std::string ExampleConfig() { return ReadFileBytes(TestDataPath("../../examples/CITEMAKR.CFG")); }

// mkdtemp writes the chosen name over the X's, hence the writable, null-terminated copy. Returns
// "" on failure.
std::string MakeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/citemakr-test-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) return "";
  return buffer.data();
}

// A file that cannot be opened gives "", the same as an empty one.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// FTW_DEPTH visits a directory's contents before the directory, which must be empty to be removed.
// FTW_PHYS removes symbolic links themselves instead of following them out of the tree.
TempDir::~TempDir() {
  if (path.empty()) return;
  nftw(
      path.c_str(), [](const char* name, const struct stat*, int, FTW*) { return ::remove(name); }, 16,
      FTW_DEPTH | FTW_PHYS);
}

RunResult RunIn(const TempDir& dir, std::vector<std::string> args, std::string keys) {
  RunOptions options;
  options.args = std::move(args);
  options.keys = std::move(keys);
  options.workDir = dir.path;
  return RunCiteMaker(options);
}

// True for EACCES alone: a missing file, for example, gives false.
bool OpenIsRefused(const char* path, int flags) {
  int fd = ::open(path, flags);
  if (fd >= 0) ::close(fd);
  return fd < 0 && errno == EACCES;
}

// lstat does not follow links, so a dangling symbolic link counts as existing.
bool PathExists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

namespace {

// Opens path on the standard descriptor target, or ends the child with 122.
void OpenOnto(const std::string& path, int flags, int target) {
  int fd = open(path.c_str(), flags, 0644);
  if (fd < 0) _exit(122);
  dup2(fd, target);
  close(fd);
}

// The child's side: its directory, limits and standard streams, then the
// program itself. Never returns.
[[noreturn]] void StartChild(const RunOptions& options, const int in[2], const int out[2], std::vector<char*>& argv) {
  if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0) _exit(121);
  if (options.fileMask >= 0) umask(static_cast<mode_t>(options.fileMask));
  if (options.fileSizeLimit >= 0) {
    rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(124);
  }
  // The folder is entered with the tests' own rights, but the redirection files below are opened
  // after the change of user, with the rights of that user.
  if (options.unprivileged && geteuid() == 0 && !BecomeAnotherUser()) _exit(123);
  if (options.stdinClosed) {
    close(STDIN_FILENO);
  } else if (!options.stdinPath.empty()) {
    OpenOnto(options.stdinPath, O_RDONLY, STDIN_FILENO);
  } else {
    dup2(in[0], STDIN_FILENO);
  }
  if (options.stdoutClosed) {
    close(STDOUT_FILENO);
  } else if (!options.stdoutPath.empty()) {
    OpenOnto(options.stdoutPath, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
  } else {
    dup2(out[1], STDOUT_FILENO);
    if (options.nonBlockingOutput) {
      // A small pipe fills quickly, so a non-blocking write soon meets EAGAIN.
      fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 4096);
      fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
    }
  }
  if (!options.stderrPath.empty()) OpenOnto(options.stderrPath, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
  // The child must drop its copy of in[1], or its own stdin would never reach end of file.
  for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
  execv(argv[0], argv.data());
  _exit(127);
}

// The parent's side: reads the child's output until it ends (or is killed
// for taking too long) and returns how it ended.
RunResult AwaitChild(pid_t pid, const RunOptions& options, int output, Clock::time_point start) {
  RunResult result;
  bool outputOpen = true;
  int status = 0;
  for (;;) {
    if (outputOpen) {
      pollfd fd{output, POLLIN, 0};
      // The 20 ms limit brings the loop back to the waitpid and timeout checks even when the child
      // is silent.
      if (poll(&fd, 1, 20) > 0) outputOpen = Drain(output, result.output);
      if (options.nonBlockingOutput) usleep(2000);  // a slow reader: the pipe fills
    } else {
      usleep(5000);
    }
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (MsSince(start) > options.timeoutMs) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
  }
  while (outputOpen) outputOpen = Drain(output, result.output);
  result.elapsedMs = MsSince(start);
  result.exitCode = DecodeStatus(status);
  return result;
}

}  // namespace

RunResult RunCiteMaker(const RunOptions& options) {
  int in[2], out[2];
  if (pipe(in) != 0) return {};
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return {};
  }
  std::string binary = CiteMakerBinary();
  auto argv = Argv(options.args, binary);
  auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) StartChild(options, in, out, argv);
  close(in[0]);
  // While the parent held this write end, the output could never reach end of file and
  // AwaitChild's last drain would not finish.
  close(out[1]);
  // Writing keys to a child that has already ended then fails with EPIPE instead of killing the
  // test process.
  signal(SIGPIPE, SIG_IGN);
  // Keys go in one write: they arrive together, as a BBS's would.
  if (!options.keys.empty()) {
    ssize_t ignored = write(in[1], options.keys.data(), options.keys.size());
    (void)ignored;
  }
  // Closing here lets the child see end of input after the keys; with keepInputOpen that waits
  // until the child has ended.
  if (!options.keepInputOpen) close(in[1]);
  RunResult result = AwaitChild(pid, options, out[0], start);
  if (options.keepInputOpen) close(in[1]);
  close(out[0]);
  return result;
}

namespace {

// Reads the pty's output until it has been quiet for quietMs (or ends).
void ReadUntilQuiet(int master, std::string& out, int quietMs) {
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, quietMs) <= 0) return;
    if (!Drain(master, out)) return;
  }
}

bool SameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace

// setuid comes last because the two calls before it need root's rights.
bool BecomeAnotherUser() { return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0; }

// setsid must precede TIOCSCTTY, since only a session leader can take a controlling terminal. The
// last test keeps a slave numbered 0 to 2 from being closed just after it became a standard
// stream.
void AttachToTerminal(int master, int slave, bool alsoStderr) {
  close(master);
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  if (alsoStderr) dup2(slave, STDERR_FILENO);
  if (slave > STDERR_FILENO) close(slave);
}

PtyResult RunCiteMakerOnPty(const std::vector<std::string>& args, const std::vector<PtyStep>& steps,
                            const std::string& workDir, int timeoutMs) {
  PtyResult result;
  int master = -1, slave = -1;
  winsize size{25, 80, 0, 0};
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return result;
  termios before{};
  tcgetattr(slave, &before);
  std::string binary = CiteMakerBinary();
  auto argv = Argv(args, binary);
  pid_t pid = fork();
  if (pid == 0) {
    // stderr stays that of the tests, so it does not show up in result.output.
    AttachToTerminal(master, slave, false);
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(121);
    execv(argv[0], argv.data());
    _exit(127);
  }
  auto lastStep = Clock::now();
  bool hungUp = false;
  bool stalled = false;
  for (const auto& step : steps) {
    // Stalling is never undone: once a step stops reading, later steps only sleep and output may
    // back up in the pty.
    stalled = stalled || step.stopReading;
    if (stalled) {
      usleep(static_cast<useconds_t>(step.waitMs) * 1000);
    } else {
      ReadUntilQuiet(master, result.output, step.waitMs);
    }
    lastStep = Clock::now();
    if (step.hangUp) {
      close(master);
      hungUp = true;
      break;
    }
    if (step.signal != 0) kill(pid, step.signal);
    if (!step.keys.empty()) {
      ssize_t ignored = write(master, step.keys.data(), step.keys.size());
      (void)ignored;
    }
  }
  int status = 0;
  // The timeout counts from here, so the waits of the steps do not use it up.
  auto start = Clock::now();
  for (;;) {
    if (!hungUp && !stalled) ReadUntilQuiet(master, result.output, 10);
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (hungUp || stalled) usleep(5000);
    if (MsSince(start) > timeoutMs) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
  }
  result.elapsedAfterLastStepMs = MsSince(lastStep);
  if (!hungUp) {
    ReadUntilQuiet(master, result.output, 10);
    termios after{};
    // The parent kept its own slave descriptor open, so the modes can still be read after the
    // child has ended.
    tcgetattr(slave, &after);
    result.modeRestored = SameMode(before, after);
    close(master);
  }
  close(slave);
  result.exitCode = DecodeStatus(status);
  return result;
}

// A final newline adds no empty entry: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// RUSAGE_CHILDREN covers the children a process has waited for, with ru_maxrss taken from the
// largest. A fresh process in between has only this one run to count, not earlier ones of the
// tests.
MeasuredRun RunCiteMakerMeasured(const RunOptions& options) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    RunResult result = RunCiteMaker(options);
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    long report[2] = {result.exitCode, usage.ru_maxrss};
    ssize_t written = write(fds[1], report, sizeof report);
    // _exit skips the exit handlers and stdio buffers copied from the test process.
    _exit(written == static_cast<ssize_t>(sizeof report) ? 0 : 1);
  }
  // With this end closed, the read below returns 0 instead of blocking if the child dies without
  // reporting.
  close(fds[1]);
  long report[2] = {-1, -1};
  ssize_t got = read(fds[0], report, sizeof report);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got != static_cast<ssize_t>(sizeof report)) return {};
  return MeasuredRun{report[0], report[1]};
}
