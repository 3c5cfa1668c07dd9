// Pseudo-terminal set-up, fork and exec.
#include "pty_spawn.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "report.h"
#include "signal_flags.h"

namespace {

// Steps of the child's set-up, sent back with the errno when one fails.
enum class ChildStep : int { kSession = 1, kOpenTerminal, kControlling, kMode, kSize, kStreams, kSignals, kExec };

// Crosses the status pipe as raw bytes. Both ends are the same program after a fork, so the layout
// matches, and the record is small enough for a pipe to take it in one piece.
struct ChildFailure {
  ChildStep step;
  int error;
};

const char* DescribeStep(ChildStep step) {
  switch (step) {
    case ChildStep::kSession: return "cannot start a session";
    case ChildStep::kOpenTerminal: return "cannot open the pseudo-terminal";
    case ChildStep::kControlling: return "cannot take the pseudo-terminal as controlling terminal";
    case ChildStep::kMode: return "cannot copy the terminal mode";
    case ChildStep::kSize: return "cannot set the terminal size";
    case ChildStep::kStreams: return "cannot connect the standard streams";
    case ChildStep::kSignals: return "cannot reset the signals";
    case ChildStep::kExec: return "cannot run the command";
  }
  return "cannot start the command";
}

// Returns 0 or errno. On the status pipe this flag is what makes a successful exec visible: the
// exec closes the write end and AwaitExec reads end of file.
int SetCloseOnExec(int fd) { return fcntl(fd, F_SETFD, FD_CLOEXEC) == 0 ? 0 : errno; }

// The child's side can be opened only after grantpt and unlockpt. Close-on-exec keeps the master
// out of the command, which would otherwise hold its own terminal open after cp437term has gone.
int OpenMaster(int& masterFd) {
  masterFd = posix_openpt(O_RDWR | O_NOCTTY);
  if (masterFd < 0) return errno;
  if (grantpt(masterFd) != 0 || unlockpt(masterFd) != 0) return errno;
  return SetCloseOnExec(masterFd);
}

// The shell's codes: 127 for a command not found, 126 for one that cannot
// run; 1 for a failure of cp437term's own.
int ExitCodeOfFailure(const ChildFailure& failure) {
  if (failure.step != ChildStep::kExec) return 1;
  // Only a failed exec gets here: ENOENT gives 127, while EACCES, for example, gives 126.
  return failure.error == ENOENT ? 127 : 126;
}

// Uses _exit so that the forked copy neither runs the parent's exit handlers nor flushes its
// buffered output a second time.
[[noreturn]] void FailInChild(int statusFd, ChildStep step, int error) {
  ChildFailure failure{step, error};
  // The parent learns of a short write by the missing record; nothing
  // better can be done from here.
  (void)WriteAll(statusFd, {reinterpret_cast<const char*>(&failure), sizeof failure});
  _exit(ExitCodeOfFailure(failure));
}

// Returns the step that failed with errno still set by it, or ChildStep{} when all went well.
// setsid must come first, since only a session leader without a controlling terminal can take one
// with TIOCSCTTY.
ChildStep SetUpTerminal(const char* slavePath, const TerminalMode& mode) {
  if (setsid() < 0) return ChildStep::kSession;
  int slave = open(slavePath, O_RDWR);
  if (slave < 0) return ChildStep::kOpenTerminal;
  if (ioctl(slave, TIOCSCTTY, 0) != 0) return ChildStep::kControlling;
  // Skipped when there is no saved terminal mode to copy; the new terminal then keeps its default
  // mode.
  if (mode.isTerminal && tcsetattr(slave, TCSANOW, &mode.saved) != 0) return ChildStep::kMode;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  // Set before the exec, so the command finds 80x25 the first time it asks.
  if (ioctl(slave, TIOCSWINSZ, &size) != 0) return ChildStep::kSize;
  for (int fd = 0; fd <= 2; ++fd) {
    if (dup2(slave, fd) < 0) return ChildStep::kStreams;
  }
  // If the descriptor was itself 0, 1 or 2, it is now one of the standard streams and must stay
  // open.
  if (slave > 2 && close(slave) != 0) return ChildStep::kStreams;
  // The value 0, which no step uses because the enumerators start at 1.
  return ChildStep{};
}

[[noreturn]] void RunChild(char* const argv[], const char* slavePath, const TerminalMode& mode,
                           const sigset_t& childMask, int statusFd) {
  ChildStep failed = SetUpTerminal(slavePath, mode);
  // errno still belongs to the failed step, so no call may be put between SetUpTerminal and this
  // line.
  if (failed != ChildStep{}) FailInChild(statusFd, failed, errno);
  if (int err = ResetSignalsForChild(childMask)) FailInChild(statusFd, ChildStep::kSignals, err);
  // Returns only on failure; on success the command replaces this process.
  execvp(argv[0], argv);
  FailInChild(statusFd, ChildStep::kExec, errno);
}

// Waits for the child's exec: the status pipe closes on success and holds
// a failure record otherwise. Returns 0 or the exit code to end with.
int AwaitExec(const ChildProcess& child, const char* command, int statusFd) {
  ChildFailure failure{};
  ssize_t n;
  do {
    n = read(statusFd, &failure, sizeof failure);
  } while (n < 0 && errno == EINTR);
  // Taken before close can overwrite errno. EIO stands in for a record that arrived incomplete,
  // where read itself set no error.
  int readError = n < 0 ? errno : EIO;
  if (close(statusFd) != 0) {
    ReportSystemError("cannot close a pipe", errno);
    return 1;
  }
  // End of file without a record: the exec closed the last write end, so the command is running.
  if (n == 0) return 0;
  // The child has ended or is about to; reap it so it leaves no zombie.
  while (waitpid(child.pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  if (n != static_cast<ssize_t>(sizeof failure)) {
    ReportSystemError("cannot learn whether the command started", readError);
    return 1;
  }
  std::string what = std::string(command) + ": ";
  if (failure.step == ChildStep::kExec && failure.error == ENOENT) {
    ReportMessage(what + "command not found");
  } else {
    ReportSystemError(what + DescribeStep(failure.step), failure.error);
  }
  return ExitCodeOfFailure(failure);
}

}  // namespace

// For example, exit(3) gives 3, and a child killed by SIGTERM (15) gives 143. A status that is
// neither gives 1.
int ExitCodeOfStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

// The master is made before the fork so that the parent keeps it while the child opens the other
// side by name. Success is known only after AwaitExec has seen the status pipe close.
int SpawnOnPty(char* const argv[], const TerminalMode& mode, const sigset_t& childMask, ChildProcess& child) {
  if (int err = OpenMaster(child.masterFd)) {
    ReportSystemError("cannot open a pseudo-terminal", err);
    return 1;
  }
  const char* slaveName = ptsname(child.masterFd);
  if (slaveName == nullptr) {
    ReportSystemError("cannot name the pseudo-terminal", errno);
    return 1;
  }
  // Copied because ptsname returns a static buffer that a later call may overwrite.
  std::string slavePath = slaveName;
  int statusPipe[2];
  if (pipe(statusPipe) != 0 || SetCloseOnExec(statusPipe[0]) != 0 || SetCloseOnExec(statusPipe[1]) != 0) {
    ReportSystemError("cannot make a pipe", errno);
    return 1;
  }
  child.pid = fork();
  if (child.pid < 0) {
    ReportSystemError("cannot fork", errno);
    return 1;
  }
  // RunChild never returns, so everything below runs in the parent only.
  if (child.pid == 0) RunChild(argv, slavePath.c_str(), mode, childMask, statusPipe[1]);
  // While the parent held this write end, AwaitExec would never see end of file and would block
  // after a successful exec.
  if (close(statusPipe[1]) != 0) {
    ReportSystemError("cannot close a pipe", errno);
    return 1;
  }
  if (int code = AwaitExec(child, argv[0], statusPipe[0])) return code;
  // The relay counts on EAGAIN from the master: RelayScreen and SendKeys must return to the poll
  // loop instead of blocking. The other flags are kept.
  int flags = fcntl(child.masterFd, F_GETFL);
  if (flags < 0 || fcntl(child.masterFd, F_SETFL, flags | O_NONBLOCK) != 0) {
    ReportSystemError("cannot set up the pseudo-terminal", errno);
    return 1;
  }
  return 0;
}
