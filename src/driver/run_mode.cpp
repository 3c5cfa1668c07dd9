/*
 * Picks the mode from the number of parameters and the place of /C, comparing upper-cased copies
 * so that paths keep their own case.
 */
#include "driver/run_mode.h"

#include "config/config.h"
#include "fingerprint/fingerprint.h"
#include "platform/upper_case.h"

RunChoice ChooseRunMode(const std::vector<std::string>& params) {
  RunChoice choice;
  if (params.empty()) return choice;
  std::string first = UpperCase(params[0]);
  if (params.size() == 1) {
    // A lone parameter other than /S stays a usage error.
    if (first == "/S") choice.mode = RunMode::kSetup;
    return choice;
  }
  std::string second = UpperCase(params[1]);
  if (first == "/C" || second == "/C") {
    choice.mode = RunMode::kCheck;
    // The parameter beside /C is the quote: "q.txt /C" and "/C q.txt" both give q.txt.
    choice.quotePath = first == "/C" ? params[1] : params[0];
    return choice;
  }
  choice.mode = RunMode::kQuote;
  choice.messagePath = params[0];
  choice.quotePath = params[1];
  return choice;
}

std::vector<std::string> FilesOfTheRun(const RunChoice& choice, const ConfigFile& configFile) {
  return {choice.messagePath, choice.quotePath, kRecordFileName, configFile.path};
}

const char* RunModeName(RunMode mode) {
  switch (mode) {
    case RunMode::kSetup: return "setup";
    case RunMode::kCheck: return "check";
    case RunMode::kQuote: return "quote";
    case RunMode::kUsageError: break;
  }
  return "usage";
}
