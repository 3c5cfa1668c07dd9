// The relay loop: keys from cp437term's standard input to the child's
// terminal, the child's screen from code page 437 to UTF-8 on standard
// output, until the child ends.
#pragma once

#include <signal.h>

#include "pty_spawn.h"

// Runs until the child has ended and its last output is shown, or until a
// forwarded stop signal has had its time. Returns cp437term's exit code:
// the child's, 128 + a stop signal the child outlived, or 1 on a failure
// of cp437term's own.
int RunRelay(const ChildProcess& child, const sigset_t& waitMask);
