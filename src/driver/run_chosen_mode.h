// Runs the mode the command line chose, to its end: main's last step, and
// the file failure tests' way to run a mode as main does.
#pragma once

#include "driver/run_mode.h"
#include "quote/styles/run_context.h"

// In the run's context (the configuration read). Never returns.
[[noreturn]] void RunChosenMode(const RunContext& run, const RunChoice& choice);
