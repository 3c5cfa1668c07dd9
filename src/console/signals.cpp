#include "console/signals.h"

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "console/end_reason.h"
#include "console/exit.h"

namespace {

volatile sig_atomic_t pendingSignal = 0;
int wakePipe[2] = {-1, -1};

void OnSignal(int signalNumber) {
  int savedErrno = errno;
  pendingSignal = signalNumber;
  if (wakePipe[1] >= 0) {
    char byte = 1;
    ssize_t ignored = write(wakePipe[1], &byte, 1);
    (void)ignored;
  }
  errno = savedErrno;
}

}  // namespace

void InstallSignalHandlers() {
  if (pipe(wakePipe) == 0) {
    for (int fd : wakePipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read returns to look at the flag
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  // A closed pipe shows up as a failed write, which ends with its error.
  signal(SIGPIPE, SIG_IGN);
}

bool SignalPending() { return pendingSignal != 0; }

void EndIfSignalled() {
  if (pendingSignal == 0) return;
  EndReason reason;
  reason.cause = EndCause::kSignal;
  reason.signalNumber = pendingSignal;
  NoteEnd(reason);
  EndOnUserBreak();
}

int SignalWakeFd() { return wakePipe[0]; }
