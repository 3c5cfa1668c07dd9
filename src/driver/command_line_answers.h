// The command line's own answers, given before CITEMAKR.CFG is read:
// --help and --version, or the one error line of a bad option.
#pragma once

#include "options/command_line.h"

// Ends the program when line asks for help or the version (exit code 0)
// or holds a bad option (exit code 1); returns otherwise.
void AnswerCommandLine(const CommandLine& line);
