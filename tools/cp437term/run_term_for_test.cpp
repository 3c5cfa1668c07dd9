// Test runner for cp437term: fork, exec, feed keys, collect output.
#include "run_term_for_test.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// A descriptor of -1 is not in use. On a terminal, inputWrite and outputRead are the same master
// descriptor, which CloseInput and the final clean-up rely on.
struct Ends {
  int inputWrite = -1;  // keys go here (pipe or outer terminal master)
  int outputRead = -1;  // standard output comes from here
  int errorRead = -1;
  int terminalSlave = -1;  // held open to read the mode back
};

// Waits up to waitMs for the first bytes, then takes whatever else is ready without waiting again.
// End of file or an error ends the loop, since poll would go on reporting a closed pipe as ready.
void ReadAvailable(int fd, std::string& into, int waitMs) {
  if (fd < 0) return;
  pollfd p{fd, POLLIN, 0};
  while (poll(&p, 1, waitMs) > 0) {
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return;
    into.append(buffer, static_cast<std::size_t>(n));
    waitMs = 0;
  }
}

// Compares the flag words and control characters one by one, so padding in the structure cannot
// make equal modes differ.
bool SameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Runs in the forked child. A failed chdir or exec shows up in the test as exit code 120 or 121.
[[noreturn]] void ExecTerm(const TermOptions& options) {
  if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0) _exit(120);
  std::vector<char*> argv;
  std::string binary = Cp437TermBinary();
  argv.push_back(binary.data());
  // A modifiable copy, because execv takes char* and options is const. The pointers stay valid
  // because the vector no longer changes once they are taken.
  std::vector<std::string> args = options.args;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(binary.c_str(), argv.data());
  _exit(121);
}

pid_t StartOnPipes(const TermOptions& options, Ends& ends) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // The child must also drop its copy of in[1], or it would keep its own input open and never
    // see the end of it.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    ExecTerm(options);
  }
  // The parent keeps only its own ends; holding out[1] or err[1] would hide end of file on those
  // pipes.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  ends.inputWrite = in[1];
  ends.outputRead = out[0];
  ends.errorRead = err[0];
  return pid;
}

// The parent opens the slave too and keeps it, so the terminal outlives cp437term and its mode can
// still be read at the end. The mode in before is read ahead of the fork, before cp437term can
// change it.
pid_t StartOnTerminal(const TermOptions& options, Ends& ends, termios& before) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
  std::string slavePath = ptsname(master);
  int err[2];
  if (pipe(err) != 0) return -1;
  ends.terminalSlave = open(slavePath.c_str(), O_RDWR | O_NOCTTY);
  if (ends.terminalSlave < 0 || tcgetattr(ends.terminalSlave, &before) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    // In the new session, opening the slave without O_NOCTTY makes it the controlling terminal on
    // Linux.
    setsid();
    int slave = open(slavePath.c_str(), O_RDWR);
    dup2(slave, 0);
    dup2(slave, 1);
    // Standard error stays on a pipe so that messages do not mix with the screen output.
    dup2(err[1], 2);
    close(slave);
    close(master);
    close(err[0]);
    close(err[1]);
    ExecTerm(options);
  }
  close(err[1]);
  ends.inputWrite = master;
  ends.outputRead = master;
  ends.errorRead = err[0];
  return pid;
}

// Does nothing on a terminal, where closing the master would also end the output. Setting -1 makes
// the second call at the end of the run harmless.
void CloseInput(Ends& ends) {
  if (ends.inputWrite >= 0 && ends.inputWrite != ends.outputRead) {
    close(ends.inputWrite);
    ends.inputWrite = -1;
  }
}

}  // namespace

std::string Cp437TermBinary() { return CP437TERM_BINARY; }
std::string CiteMakerBinaryPath() { return CITEMAKR_BINARY; }

std::string MakeScratchDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base ? base : "/tmp") + "/cp437term-XXXXXX";
  // mkdtemp replaces the X's inside pattern itself, so pattern then holds the new name. Returns ""
  // on failure.
  return mkdtemp(pattern.data()) ? pattern : "";
}

TermResult RunCp437Term(const TermOptions& options) {
  TermResult result;
  Ends ends;
  termios before{};
  pid_t pid = options.onTerminal ? StartOnTerminal(options, ends, before) : StartOnPipes(options, ends);
  // The start failed, so the result keeps its defaults, with exitCode -1.
  if (pid < 0) return result;
  auto deadline = Clock::now() + std::chrono::milliseconds(options.timeoutMs);
  auto timeLeft = [&] { return Clock::now() < deadline; };
  for (const TermStep& step : options.steps) {
    // Searches all output since the start, so text shown in an earlier step matches at once, and
    // an empty waitFor never waits. When the time runs out, the step goes on with its signal and
    // keys anyway.
    while (timeLeft() && result.output.find(step.waitFor) == std::string::npos) {
      ReadAvailable(ends.outputRead, result.output, 20);
      ReadAvailable(ends.errorRead, result.errors, 0);
    }
    // Reads during the pause too, so cp437term does not stall on a full pipe or terminal.
    for (auto settle = Clock::now() + std::chrono::milliseconds(step.pauseMs); Clock::now() < settle;) {
      ReadAvailable(ends.outputRead, result.output, 10);
    }
    if (options.onTerminal) {
      termios now{};
      // Counts as raw only when ICANON, ECHO and ISIG are all off. It is checked before the step's
      // signal or keys can end cp437term.
      if (tcgetattr(ends.terminalSlave, &now) == 0 && !(now.c_lflag & (ICANON | ECHO | ISIG))) {
        result.wasRaw = true;
      }
    }
    if (step.signal != 0) kill(pid, step.signal);
    if (!step.keys.empty() && write(ends.inputWrite, step.keys.data(), step.keys.size()) < 0) break;
  }
  if (options.closeInputAfterSteps) CloseInput(ends);
  int status = 0;
  // Output is read before each check for the exit, because cp437term could not end while blocked
  // on a write. The 10 ms wait also keeps the loop from spinning.
  while (true) {
    ReadAvailable(ends.outputRead, result.output, 10);
    ReadAvailable(ends.errorRead, result.errors, 0);
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (!timeLeft()) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      // Blocks until the killed process is reaped; exitCode then becomes 128 + 9 = 137.
      waitpid(pid, &status, 0);
      break;
    }
  }
  // Collects what was written between the last read and the exit.
  ReadAvailable(ends.outputRead, result.output, 50);
  ReadAvailable(ends.errorRead, result.errors, 50);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (options.onTerminal) {
    termios after{};
    result.modeRestored = tcgetattr(ends.terminalSlave, &after) == 0 && SameMode(before, after);
  }
  CloseInput(ends);
  // On a terminal this closes the shared master once, as outputRead, since CloseInput left it
  // open.
  for (int fd : {ends.outputRead, ends.errorRead, ends.terminalSlave}) {
    if (fd >= 0) close(fd);
  }
  return result;
}
