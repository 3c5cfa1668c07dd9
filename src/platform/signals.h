// Signals that end a run from outside: SIGHUP, SIGINT, SIGTERM, SIGQUIT,
// SIGUSR1, SIGUSR2 and SIGALRM. The handler only records the signal and
// wakes a poll(); the main path ends the run as a user break when it next
// looks (SignalPending). SIGPIPE and SIGXFSZ are ignored, so
// that the write they would stop fails and reaches its error path.
#pragma once

void InstallSignalHandlers();

// True once one of those signals has arrived; the main path then ends
// the run as a user break at its next chance (EndIfSignalled), or, once
// the run is finished (NoteRunFinished), as the finished run.
bool SignalPending();
void EndIfSignalled();
// A descriptor that becomes readable when a signal arrives, for poll().
int SignalWakeFd();
