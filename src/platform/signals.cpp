#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/end_reason.h"
#include "platform/exit.h"

namespace {

constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
constexpr long kReminderNanoseconds = 20 * 1000 * 1000;

volatile sig_atomic_t pendingSignal = 0;
int wakePipe[2] = {-1, -1};
timer_t reminder{};
bool haveReminder = false;

// A signal that lands between the last look at the flag and a blocking
// write would leave that write asleep on a stalled line. So the first one
// starts a timer whose SIGALRM keeps interrupting whatever call the run is
// in until it ends (timer_settime is safe in a signal handler).
void StartReminders() {
  if (!haveReminder) return;
  itimerspec every{};
  every.it_interval.tv_nsec = kReminderNanoseconds;
  every.it_value.tv_nsec = kReminderNanoseconds;
  timer_settime(reminder, 0, &every, nullptr);
}

void CreateReminder() {
  if (haveReminder) return;
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGALRM;
  haveReminder = timer_create(CLOCK_MONOTONIC, &event, &reminder) == 0;
}

void OnSignal(int signalNumber) {
  int savedErrno = errno;
  if (pendingSignal == 0) {
    pendingSignal = signalNumber;
    StartReminders();
  }
  if (wakePipe[1] >= 0) {
    char byte = 1;
    ssize_t ignored = write(wakePipe[1], &byte, 1);
    (void)ignored;
  }
  errno = savedErrno;
}

}  // namespace

void InstallSignalHandlers() {
  if (wakePipe[0] < 0 && pipe(wakePipe) == 0) {
    for (int fd : wakePipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  CreateReminder();
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read or write returns to look at the flag
  for (int signalNumber : kEndingSignals) sigaction(signalNumber, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

bool SignalPending() { return pendingSignal != 0; }

void EndIfSignalled() {
  if (pendingSignal == 0) return;
  if (RunIsFinished()) EndFinishedRun();
  EndReason reason;
  reason.cause = EndCause::kSignal;
  reason.signalNumber = pendingSignal;
  NoteEnd(reason);
  EndOnUserBreak();
}

int SignalWakeFd() { return wakePipe[0]; }
