// Signals that end a run from outside (SIGINT, SIGTERM, SIGHUP). The
// handler only records the signal and wakes a poll(); the main path ends
// the run as a user break when it next looks (see SignalPending in exit.h).
#pragma once

void InstallSignalHandlers();
