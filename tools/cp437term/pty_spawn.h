// Starts the command on a new pseudo-terminal of 80 columns by 25 rows,
// as the session leader with the terminal as its controlling terminal.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include "terminal_mode.h"

struct ChildProcess {
  pid_t pid = -1;
  int masterFd = -1;  // non-blocking; cp437term's side of the terminal
};

// Runs argv[0] (looked up in PATH) with argv. When cp437term's own input
// is a terminal its saved mode is copied to the new one. Returns 0 once
// the command runs; otherwise reports the failure and returns the exit
// code to end with: 127 command not found, 126 not executable, 1 other.
int SpawnOnPty(char* const argv[], const TerminalMode& mode, const sigset_t& childMask, ChildProcess& child);

// The exit code that stands for a wait status: the child's own code, or
// 128 + the signal that killed it.
int ExitCodeOfStatus(int status);
