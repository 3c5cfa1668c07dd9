// Runs the built cp437term for its end-to-end tests: its standard input
// on a pipe or on a terminal of the test's own, keys typed once the
// output shows what a step waits for.
#pragma once

#include <string>
#include <vector>

struct TermStep {
  std::string waitFor{};  // the step waits until the output holds this
  std::string keys{};     // then types these
  int signal = 0;         // or sends this signal to cp437term
  int pauseMs = 0;        // after the wait, before typing (lets the child settle)
};

struct TermOptions {
  std::vector<std::string> args{};  // cp437term's arguments
  std::vector<TermStep> steps{};
  bool onTerminal = false;  // stdin and stdout on a pseudo-terminal
  bool closeInputAfterSteps = true;
  std::string workDir{};  // "" = the current directory
  int timeoutMs = 5000;   // cp437term is killed after this
};

struct TermResult {
  int exitCode = -1;  // 128 + signal when killed by one
  bool timedOut = false;
  std::string output;         // standard output (the outer terminal's, onTerminal)
  std::string errors;         // standard error
  bool modeRestored = false;  // onTerminal: the mode after equals the one before
  bool wasRaw = false;        // onTerminal: raw mode seen while the steps ran
};

TermResult RunCp437Term(const TermOptions& options);

std::string Cp437TermBinary();
std::string CiteMakerBinaryPath();
// A new empty directory under the system's temporary directory.
std::string MakeScratchDir();
