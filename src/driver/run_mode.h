// The run mode chosen from the command line.
#pragma once

#include <string>
#include <vector>

#include "config/config.h"

enum class RunMode { kUsageError, kSetup, kCheck, kQuote };

struct RunChoice {
  RunMode mode = RunMode::kUsageError;
  std::string messagePath;  // quote mode
  std::string quotePath;    // quote and check mode
};

// params are the program's arguments, without its name. Parameters after
// the second are ignored; "/S" and "/C" are recognised in either case.
RunChoice ChooseRunMode(const std::vector<std::string>& params);

// The files a run of choice reads or writes: the message, the quote,
// QUOTES.CRC and the configuration file ("" where the mode has none).
std::vector<std::string> FilesOfTheRun(const RunChoice& choice, const ConfigFile& configFile);

// The mode's name in the run's log: "usage", "setup", "check" or "quote".
const char* RunModeName(RunMode mode);
