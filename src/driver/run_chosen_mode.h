// Runs the mode the command line chose, to its end: main's last step, and
// the file failure tests' way to run a mode as main does.
#pragma once

#include "driver/run_mode.h"

// Needs the configuration read and the style templates built. Never returns.
[[noreturn]] void RunChosenMode(const RunChoice& choice);
