#include "console/exit.h"

#include <fcntl.h>
#include <unistd.h>

#include <new>
#include <vector>

#include "console/output.h"
#include "console/signals.h"
#include "console/terminal.h"

namespace {

std::vector<void (*)()>& ExitSteps() {
  static std::vector<void (*)()> steps;
  return steps;
}

bool ending = false;
std::string removeOnBreak;

// Running out of memory (a caller's message can be anything) ends the run
// like a failed file operation, so the exit steps still restore the
// terminal; DOS called this run-time error 203.
void OnOutOfMemory() {
  static bool once = false;
  if (once) _exit(203);  // even the message could not be had
  once = true;
  EndOnRuntimeError(203, FileRole::kMemory, FileOp::kAllocate);
}

void RunExitSteps() {
  auto& steps = ExitSteps();
  while (!steps.empty()) {
    auto step = steps.back();
    steps.pop_back();
    step();
  }
}

// A closed standard descriptor would be handed to the next file we open,
// and screen output would land in the quote file. Park each one on
// /dev/null, opened so that using it still fails as the closed one did.
void ParkClosedStandardFds() {
  const int flags[3] = {O_WRONLY, O_RDONLY, O_RDONLY};
  for (int fd = 0; fd < 3; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) {
      int opened = open("/dev/null", flags[fd]);
      if (opened >= 0 && opened != fd) {
        dup2(opened, fd);
        close(opened);
      }
    }
  }
}

}  // namespace

void ConsoleInit() {
  ParkClosedStandardFds();
  RememberTerminalMode(STDIN_FILENO);
  InstallSignalHandlers();
  AddExitStep(RestoreTerminalMode);
  std::set_new_handler(OnOutOfMemory);
}

void AddExitStep(void (*step)()) { ExitSteps().push_back(step); }

void EndProgram(int exitCode) {
  if (ending) _exit(exitCode);  // a failure while ending: leave at once
  ending = true;
  RunExitSteps();
  ConsoleFlush();
  close(STDOUT_FILENO);
  _exit(exitCode);
}

void EndOnUserBreak() {
  ConsoleSilence();
  if (!removeOnBreak.empty()) unlink(removeOnBreak.c_str());
  EndProgram(255);
}

void RemoveOnUserBreak(const std::string& path) { removeOnBreak = path; }

void KeepOnUserBreak() { removeOnBreak.clear(); }

void EndOnRuntimeError(int errorNumber, FileRole role, FileOp op) {
  if (SignalPending()) EndOnUserBreak();  // a hang-up often shows as a failed write first
  if (role == FileRole::kConsole) {
    ConsoleSilence(true);  // standard output itself failed: the message cannot go there
  } else {
    ConsoleWrite(RuntimeErrorText(errorNumber, role, op));
  }
  EndProgram(errorNumber);
}

void EndOnFileError(int systemError, FileRole role, FileOp op) {
  EndOnRuntimeError(DosErrorNumber(systemError, op), role, op);
}
