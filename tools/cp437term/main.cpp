// cp437term COMMAND [ARGS]: runs a code page 437 program such as citemakr
// in an 80x25 pseudo-terminal and shows its screens on a UTF-8 terminal.
#include <signal.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/program_version.h"
#include "pty_spawn.h"
#include "relay.h"
#include "report.h"
#include "signal_flags.h"
#include "terminal_mode.h"

namespace {

// Printed both by --help, ahead of kHelp, and alone on standard error when no command is given.
constexpr std::string_view kUsage = "usage: cp437term [--] COMMAND [ARGS...]\n";

// The exit codes named here are produced by ExitCodeOfFailure, ExitCodeOfStatus and RunRelay, so
// change them together.
constexpr std::string_view kHelp =
    "Runs COMMAND on an 80x25 pseudo-terminal and shows its code page 437 output\n"
    "on this UTF-8 terminal; keys typed here go to COMMAND as they are.\n"
    "\n"
    "Arguments:\n"
    "  COMMAND [ARGS...]   the program to run (found on PATH) and its arguments\n"
    "\n"
    "Options (only before COMMAND):\n"
    "  --                  end of options: the next word is COMMAND, even if it\n"
    "                      begins with '-'\n"
    "  -h, --help          show this text and end\n"
    "  --version           show the version and end\n"
    "\n"
    "Exit status: COMMAND's own, or 128 plus the signal that ended it; 127 when\n"
    "COMMAND is not found, 126 when it cannot be run, 1 when cp437term itself\n"
    "fails (standard error says why).\n";

// The mode is saved first because SpawnOnPty copies it to the child's terminal. Signal flags come
// before the fork so that a child ending at once is still noticed. Raw mode waits until the
// command runs, so start-up errors print on a terminal still in its normal mode.
int Run(char* const command[]) {
  TerminalMode mode;
  if (int err = SaveTerminalMode(mode)) {
    ReportSystemError("cannot read the terminal mode", err);
    return 1;
  }
  sigset_t childMask, waitMask;
  if (int err = InstallSignalFlags(childMask, waitMask)) {
    ReportSystemError("cannot set up signal handling", err);
    return 1;
  }
  ChildProcess child;
  // SpawnOnPty has already reported the failure, and the terminal mode is still unchanged.
  if (int code = SpawnOnPty(command, mode, childMask, child)) return code;
  if (int err = EnterRawMode(mode)) {
    ReportSystemError("cannot switch the terminal to raw mode", err);
    (void)kill(child.pid, SIGHUP);
    return 1;
  }
  int code = RunRelay(child, waitMask);
  // Runs however the relay ended, including after a second stop signal or a failure.
  RestoreTerminalMode(mode);
  return code;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Index of COMMAND in argv. With "-- -h" it becomes 2, so -h is run as a command instead of
  // showing the help.
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "--") == 0) first = 2;
  if (argc > 1 && first == 1 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    return WriteAll(STDOUT_FILENO, std::string(kUsage) + std::string(kHelp) + BugReportLine()) == 0 ? 0 : 1;
  }
  if (argc > 1 && first == 1 && std::strcmp(argv[1], "--version") == 0) {
    return WriteAll(STDOUT_FILENO, VersionText("cp437term")) == 0 ? 0 : 1;
  }
  // True for no arguments (1 <= 1) and for a lone "--" (2 <= 2). An unknown word such as -x gets
  // past this and is run as COMMAND.
  if (argc <= first) {
    (void)WriteAll(STDERR_FILENO, std::string(kUsage) + TryHelpLine("cp437term"));
    return 1;
  }
  // argv ends with a null pointer, so the tail passed on is already the list execvp needs.
  return Run(argv + first);
}
