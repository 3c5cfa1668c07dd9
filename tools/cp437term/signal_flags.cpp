// Flag handlers for the relay loop.
#include "signal_flags.h"

#include <cerrno>

namespace {

volatile sig_atomic_t childSignalled = 0;
volatile sig_atomic_t stopSignal = 0;

void NoteChild(int) { childSignalled = 1; }
void NoteStop(int sig) { stopSignal = sig; }

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

int Install(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  return sigaction(sig, &action, nullptr) == 0 ? 0 : errno;
}

}  // namespace

int InstallSignalFlags(sigset_t& originalMask, sigset_t& waitMask) {
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGCHLD);
  for (int sig : kStopSignals) sigaddset(&blocked, sig);
  if (sigprocmask(SIG_BLOCK, &blocked, &originalMask) != 0) return errno;
  waitMask = originalMask;
  sigdelset(&waitMask, SIGCHLD);
  for (int sig : kStopSignals) sigdelset(&waitMask, sig);
  if (int err = Install(SIGCHLD, NoteChild)) return err;
  for (int sig : kStopSignals) {
    if (int err = Install(sig, NoteStop)) return err;
  }
  return Install(SIGPIPE, SIG_IGN);
}

int ResetSignalsForChild(const sigset_t& originalMask) {
  // Handlers fall back to the default at exec by themselves; an ignored
  // signal would stay ignored, so SIGPIPE is put back by hand.
  if (int err = Install(SIGPIPE, SIG_DFL)) return err;
  return sigprocmask(SIG_SETMASK, &originalMask, nullptr) == 0 ? 0 : errno;
}

bool TakeChildSignal() {
  if (!childSignalled) return false;
  childSignalled = 0;
  return true;
}

int TakeStopSignal() {
  int sig = stopSignal;
  stopSignal = 0;
  return sig;
}
