#include "support/host_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "support/run_program.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads what the pty has within waitMs; false once it has ended.
bool ReadSome(int master, std::string& out, int waitMs) {
  pollfd fd{master, POLLIN, 0};
  if (poll(&fd, 1, waitMs) <= 0) return true;
  return Drain(master, out);
}

// A terminal as a host leaves it for its editor: line editing, echo and
// signal keys on, LF sent out as CR LF.
termios CookedMode(char interruptKey) {
  termios mode{};
  mode.c_iflag = ICRNL | IXON | BRKINT;
  mode.c_oflag = OPOST | ONLCR;
  mode.c_cflag = CS8 | CREAD | HUPCL;
  mode.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
  mode.c_cc[VINTR] = interruptKey;
  mode.c_cc[VQUIT] = 0x1c;
  mode.c_cc[VERASE] = 0x7f;
  mode.c_cc[VKILL] = 0x15;
  mode.c_cc[VEOF] = interruptKey == 4 ? 0 : 4;
  mode.c_cc[VSUSP] = 0x1a;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  cfsetispeed(&mode, B38400);
  cfsetospeed(&mode, B38400);
  return mode;
}

// True once the child has ended, leaving it to be reaped.
bool HasEnded(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

}  // namespace

std::string CiteMakerReplyScript() {
  return TestDataPath("../../tools/citemakr-reply/citemakr-reply");
}

std::string CiteMakerBinaryDir() {
  std::string binary = CiteMakerBinary();
  return binary.substr(0, binary.rfind('/'));
}

HostSessionResult RunHostSession(const HostSession& session) {
  HostSessionResult result;
  int master = -1, slave = -1;
  termios mode = CookedMode(session.interruptKey);
  winsize size{session.rows, session.cols, 0, 0};
  if (session.argv.empty() || openpty(&master, &slave, nullptr, &mode, &size) != 0) return result;
  std::vector<char*> argv;
  for (const auto& word : session.argv) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    AttachToTerminal(master, slave, true);
    for (const auto& entry : session.env) putenv(const_cast<char*>(entry.c_str()));
    signal(SIGPIPE, SIG_DFL);
    if (!session.workDir.empty() && chdir(session.workDir.c_str()) != 0) _exit(121);
    if (session.unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(123);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(slave);
  auto start = Clock::now();
  bool open = true;
  bool hungUp = false;
  Clock::time_point signalledAt{};
  bool signalled = false;
  std::size_t seen = 0;  // output before this belongs to earlier steps
  for (const auto& step : session.steps) {
    while (open && result.output.find(step.waitFor, seen) == std::string::npos) {
      if (MsSince(start) > session.timeoutMs || HasEnded(pid)) break;
      open = ReadSome(master, result.output, 20);
    }
    std::size_t at = result.output.find(step.waitFor, seen);
    if (at == std::string::npos) {
      result.stuckAt = step.waitFor;
      break;
    }
    seen = at + step.waitFor.size();
    // The program has drawn what it shows before it reads: give it a moment
    // to start reading, as a caller's fingers would.
    for (int i = 0; i < 5 && open; ++i) open = ReadSome(master, result.output, 10);
    if (step.hangUp) {
      close(master);
      hungUp = true;
      break;
    }
    if (step.signal != 0) {
      kill(pid, step.signal);
      signalledAt = Clock::now();
      signalled = true;
    }
    if (!step.keys.empty()) {
      ssize_t ignored = write(master, step.keys.data(), step.keys.size());
      (void)ignored;
    }
  }
  int status = 0;
  for (;;) {
    if (!hungUp && open) {
      open = ReadSome(master, result.output, 10);
    } else {
      usleep(5000);
    }
    if (waitpid(pid, &status, WNOHANG) == pid) {
      if (signalled) result.signalToEndMs = MsSince(signalledAt);
      result.groupOutlived = kill(-pid, 0) == 0;
      break;
    }
    if (MsSince(start) > session.timeoutMs) {
      result.timedOut = true;
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
  }
  // What is left of the session (a child the shell started) finishes its
  // clean-up before the host looks at the files.
  while (kill(-pid, 0) == 0 && MsSince(start) <= session.timeoutMs) usleep(5000);
  // Whatever still runs then (a child that ignores the hang-up) must not
  // outlive the test.
  if (kill(-pid, 0) == 0) kill(-pid, SIGKILL);
  if (!hungUp) {
    while (open && ReadSome(master, result.output, 10) && MsSince(start) <= session.timeoutMs) {
      pollfd fd{master, POLLIN, 0};
      if (poll(&fd, 1, 0) <= 0) break;
    }
    close(master);
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.exitCode = 128 + WTERMSIG(status);
  return result;
}
