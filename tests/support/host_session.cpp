#include "support/host_session.h"

#include <dirent.h>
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
#include <sstream>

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
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// The processes of session sid (the pty's session: the program's process
// group and any group made in it, as the wrapper makes the editor's).
std::vector<pid_t> SessionMembers(pid_t sid) {
  std::vector<pid_t> members;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return members;
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    // Read with read(2): the process may end while it is read.
    int fd = open((std::string("/proc/") + entry->d_name + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char buffer[1024];
    ssize_t n = read(fd, buffer, sizeof buffer);
    close(fd);
    if (n <= 0) continue;
    std::string stat(buffer, static_cast<std::size_t>(n));
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 1));
    std::string state;
    long ppid = 0, pgrp = 0, session = 0;
    fields >> state >> ppid >> pgrp >> session;
    if (session == sid && state != "Z") members.push_back(static_cast<pid_t>(pid));
  }
  closedir(proc);
  return members;
}

bool SessionLives(pid_t sid) { return kill(-sid, 0) == 0 || !SessionMembers(sid).empty(); }

void KillSession(pid_t sid) {
  kill(-sid, SIGKILL);
  for (pid_t member : SessionMembers(sid)) kill(member, SIGKILL);
}

}  // namespace

std::string CannotRunAsAnotherUser(const std::string& workDir, const std::vector<std::vector<std::string>>& commands) {
  if (geteuid() != 0) return "";
  for (const auto& command : commands) {
    std::vector<char*> argv;
    for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      int devNull = open("/dev/null", O_RDWR);
      dup2(devNull, STDIN_FILENO);
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
      if (chdir(workDir.c_str()) != 0) _exit(121);
      if (!BecomeAnotherUser()) _exit(123);
      execv(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return "cannot start a probe as user nobody";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::string words;
      for (const auto& word : command) words += (words.empty() ? "" : " ") + word;
      std::string how = !WIFEXITED(status)           ? "ended by signal " + std::to_string(WTERMSIG(status))
                        : WEXITSTATUS(status) == 121 ? "exit status 121: cannot enter the folder"
                        : WEXITSTATUS(status) == 123 ? "exit status 123: cannot become nobody"
                        : WEXITSTATUS(status) == 127 ? "exit status 127: cannot start the program"
                                                     : "exit status " + std::to_string(WEXITSTATUS(status));
      return "user nobody cannot run `" + words + "` in " + workDir + " (probe " + how + ")";
    }
  }
  return "";
}

std::string CiteMakerReplyScript() { return TestDataPath("../../tools/citemakr-reply/citemakr-reply"); }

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
    if (session.unprivileged && geteuid() == 0 && !BecomeAnotherUser()) _exit(123);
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
    for (auto pauseStart = Clock::now(); open && MsSince(pauseStart) < step.pauseMs;) {
      open = ReadSome(master, result.output, 10);
    }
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
      result.groupOutlived = SessionLives(pid);
      if (!hungUp && tcgetattr(master, &result.modesAfter) == 0) result.modesKnown = true;
      break;
    }
    if (MsSince(start) > session.timeoutMs) {
      result.timedOut = true;
      KillSession(pid);
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
  }
  // What is left of the session (a child the shell started) finishes its
  // clean-up before the host looks at the files.
  while (SessionLives(pid) && MsSince(start) <= session.timeoutMs) usleep(5000);
  // Whatever still runs then (a child that ignores the hang-up) must not
  // outlive the test.
  if (SessionLives(pid)) KillSession(pid);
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
