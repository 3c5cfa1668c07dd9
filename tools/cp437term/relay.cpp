// Poll loop between cp437term's standard streams and the pseudo-terminal.
#include "relay.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <ctime>
#include <string>

#include "report.h"
#include "signal_flags.h"
#include "utf8_translate.h"

namespace {

// Keys read ahead while the child is not reading; beyond this stdin waits.
constexpr std::size_t kMaxPendingKeys = 4096;
// How long a child may take to end after a forwarded stop signal.
constexpr long kStopGraceMs = 2000;
// After the child has ended, output still arriving this soon is shown.
constexpr int kDrainQuietMs = 100;

struct RelayState {
  ChildProcess child;
  Cp437Translator translator;
  std::string pendingKeys;
  bool stdinOpen = true;
  bool terminalOpen = true;  // false once every holder of the child's side closed it
  bool childEnded = false;
  int childStatus = 0;
  int stopSignal = 0;  // forwarded to the child
  long stopDeadlineMs = 0;
  int failureCode = 0;  // cp437term's own failure ends the loop
};

long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

void Fail(RelayState& state, const char* what, int error) {
  ReportSystemError(what, error);
  state.failureCode = 1;
  // The viewer is gone or broken: hang the child up as a lost caller
  // would. A child that has already ended needs nothing more.
  (void)kill(state.child.pid, SIGHUP);
}

void ForwardStop(RelayState& state, int sig) {
  if (kill(state.child.pid, sig) != 0 && errno != ESRCH) {
    Fail(state, "cannot signal the command", errno);
    return;
  }
  state.stopSignal = sig;
  state.stopDeadlineMs = NowMs() + kStopGraceMs;
}

void ReapChild(RelayState& state) {
  pid_t pid = waitpid(state.child.pid, &state.childStatus, WNOHANG);
  if (pid == state.child.pid) {
    state.childEnded = true;
  } else if (pid < 0 && errno != EINTR) {
    Fail(state, "cannot wait for the command", errno);
  }
}

// Reads what the child wrote and shows it. Returns false when nothing was
// there to read.
bool RelayScreen(RelayState& state) {
  char buffer[4096];
  ssize_t n = read(state.child.masterFd, buffer, sizeof buffer);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;
  if (n <= 0) {
    // EIO: the last holder of the child's side has closed it.
    if (n < 0 && errno != EIO) Fail(state, "cannot read from the pseudo-terminal", errno);
    state.terminalOpen = false;
    return false;
  }
  std::string utf8;
  TranslateToUtf8(state.translator, {buffer, static_cast<std::size_t>(n)}, utf8);
  if (int err = WriteAll(STDOUT_FILENO, utf8)) Fail(state, "cannot write to standard output", err);
  return true;
}

void RelayKeys(RelayState& state) {
  char buffer[1024];
  ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (n == 0) {
    // End of input: the child keeps running and its screen keeps coming.
    state.stdinOpen = false;
  } else if (n < 0) {
    state.stdinOpen = false;
    // EIO: our own terminal has hung up; the child hears of it the same way.
    if (errno == EIO) {
      ForwardStop(state, SIGHUP);
    } else {
      Fail(state, "cannot read from standard input", errno);
    }
  } else {
    state.pendingKeys.append(buffer, static_cast<std::size_t>(n));
  }
}

void SendKeys(RelayState& state) {
  ssize_t n = write(state.child.masterFd, state.pendingKeys.data(), state.pendingKeys.size());
  if (n > 0) {
    state.pendingKeys.erase(0, static_cast<std::size_t>(n));
  } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
    // Nobody is left on the other side to type to.
    state.pendingKeys.clear();
  }
}

// Shows what the ended child left behind.
void DrainScreen(RelayState& state) {
  while (state.terminalOpen && state.failureCode == 0) {
    pollfd fd{state.child.masterFd, POLLIN, 0};
    int ready = poll(&fd, 1, kDrainQuietMs);
    if (ready == 0) return;
    if (ready < 0) {
      if (errno != EINTR) Fail(state, "cannot wait for output", errno);
      continue;
    }
    RelayScreen(state);
  }
}

int WaitTimeout(const RelayState& state) {
  if (state.stopSignal == 0) return -1;
  long left = state.stopDeadlineMs - NowMs();
  return left > 0 ? static_cast<int>(left) : 0;
}

// One round of the loop: wait, then move whatever is ready.
void PollOnce(RelayState& state, const sigset_t& waitMask) {
  pollfd fds[2];
  nfds_t count = 0;
  int screenSlot = -1, keySlot = -1;
  if (state.terminalOpen) {
    screenSlot = static_cast<int>(count);
    fds[count++] = {state.child.masterFd, static_cast<short>(POLLIN | (state.pendingKeys.empty() ? 0 : POLLOUT)), 0};
  }
  if (state.stdinOpen && state.pendingKeys.size() < kMaxPendingKeys) {
    keySlot = static_cast<int>(count);
    fds[count++] = {STDIN_FILENO, POLLIN, 0};
  }
  int timeoutMs = WaitTimeout(state);
  timespec timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
  if (ppoll(fds, count, timeoutMs < 0 ? nullptr : &timeout, &waitMask) < 0) {
    if (errno != EINTR) Fail(state, "cannot wait for input", errno);
    return;
  }
  if (screenSlot >= 0 && (fds[screenSlot].revents & (POLLIN | POLLHUP | POLLERR))) RelayScreen(state);
  if (screenSlot >= 0 && (fds[screenSlot].revents & POLLOUT)) SendKeys(state);
  if (keySlot >= 0 && (fds[keySlot].revents & POLLNVAL))
    state.stdinOpen = false;  // no stdin at all
  else if (keySlot >= 0 && (fds[keySlot].revents & (POLLIN | POLLHUP | POLLERR)))
    RelayKeys(state);
  if (!state.terminalOpen) state.pendingKeys.clear();
}

}  // namespace

int RunRelay(const ChildProcess& child, const sigset_t& waitMask) {
  RelayState state;
  state.child = child;
  while (state.failureCode == 0) {
    if (TakeChildSignal()) ReapChild(state);
    if (state.childEnded) {
      DrainScreen(state);
      break;
    }
    if (int sig = TakeStopSignal()) {
      // A second stop signal means the user will not wait for the child.
      if (state.stopSignal != 0) return 128 + sig;
      ForwardStop(state, sig);
    }
    if (state.stopSignal != 0 && WaitTimeout(state) == 0) return 128 + state.stopSignal;
    PollOnce(state, waitMask);
  }
  if (state.failureCode != 0) return state.failureCode;
  return ExitCodeOfStatus(state.childStatus);
}
