// Signals as flags: the handlers only note what arrived, and the relay
// loop acts on the notes when ppoll wakes up.
#pragma once

#include <signal.h>

// Blocks SIGCHLD, SIGINT, SIGTERM and SIGHUP outside the wait, installs
// the flag handlers and ignores SIGPIPE (a vanished reader is an error
// result, not a death). originalMask receives the mask to give the child;
// waitMask the mask to wait under. Returns 0, or the errno of the failure.
int InstallSignalFlags(sigset_t& originalMask, sigset_t& waitMask);

// Puts the dispositions back for a child about to exec. Returns 0, or
// the errno of the failure.
int ResetSignalsForChild(const sigset_t& originalMask);

// True once after each SIGCHLD.
bool TakeChildSignal();
// The SIGINT, SIGTERM or SIGHUP that arrived since the last call, or 0.
int TakeStopSignal();
