#include "platform/exit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <new>
#include <vector>

#include "platform/end_reason.h"
#include "platform/file_system.h"
#include "platform/output.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "platform/work_queue.h"

namespace {

std::vector<void (*)()>& ExitSteps() {
  static std::vector<void (*)()> steps;
  return steps;
}

bool ending = false;
// The exit code of a run whose work is done (NoteRunFinished), or -1;
// read wherever a signal is looked at, workers' threads too.
std::atomic<int> finishedExitCode{-1};

// A file to delete unless the run finishes it, by its name in the folder
// folderFd is open on (AT_FDCWD: a path from the current folder). The name
// is kept ready so that deleting needs no memory (the run may be ending
// because it ran out).
struct UnfinishedFile {
  int folderFd = AT_FDCWD;
  std::string name;
  int fd = -1;
  dev_t device = 0;
  ino_t inode = 0;
  bool set = false;
};
UnfinishedFile unfinishedFiles[2];

void RemoveUnfinishedFiles() {
  for (UnfinishedFile& file : unfinishedFiles) {
    if (!file.set) continue;
    file.set = false;
    // Closed first: an unlinked file that is still open keeps its blocks,
    // and after a full disk the log line of this very run needs them. The
    // descriptor may have been closed and its number given to another
    // file since, so it is closed only while it is still on this one.
    struct stat open {};
    if (Files().Fstat(file.fd, &open) == 0 && open.st_dev == file.device && open.st_ino == file.inode) {
      Files().Close(file.fd);
    }
    struct stat info {};
    if (Files().Fstatat(file.folderFd, file.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
        info.st_dev == file.device && info.st_ino == file.inode) {
      Files().Unlinkat(file.folderFd, file.name.c_str(), 0);
    }
  }
}

int fileErrorCause = 0;  // the errno behind the run-time error, for the end report

// Running out of memory (a caller's message can be anything) ends the run
// like a failed file operation, so the exit steps still restore the
// terminal; DOS called this run-time error 203.
[[noreturn]] void OnOutOfMemory() {
  // A worker may not end the run: it waits, and the run's own thread ends it.
  if (OnWorkerThread()) ParkWorkerOutOfMemory();
  RemoveUnfinishedFiles();  // first: it needs no memory, and the message below may fail
  static bool once = false;
  if (once) _exit(203);  // even the message could not be had
  once = true;
  EndOnRuntimeError(203, FileRole::kMemory, FileOp::kAllocate);
}

void NoteRuntimeError(int errorNumber, FileRole role, FileOp op) {
  EndReason reason;
  reason.cause = EndCause::kRuntimeError;
  reason.errorNumber = errorNumber;
  reason.role = static_cast<int>(role);
  reason.op = static_cast<int>(op);
  // Called straight after the failure, errno still holds it.
  reason.systemError = errorNumber == 203 ? ENOMEM : fileErrorCause != 0 ? fileErrorCause : errno;
  NoteEnd(reason);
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
      int opened = Files().Open("/dev/null", flags[fd], 0);
      if (opened >= 0 && opened != fd) {
        dup2(opened, fd);
        Files().Close(opened);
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

void EndOnOutOfMemory() { OnOutOfMemory(); }

void AddExitStep(void (*step)()) { ExitSteps().push_back(step); }

void EndProgram(int exitCode) {
  if (ending) {  // a failure while ending: leave at once
    ReportEnd(exitCode);
    _exit(exitCode);
  }
  ending = true;
  RemoveUnfinishedFiles();
  RunExitSteps();
  ConsoleFlush();
  Files().Close(STDOUT_FILENO);
  ReportEnd(exitCode);
  _exit(exitCode);
}

void EndOnUserBreak() {
  // After a signal the caller is gone or the line is stalled: what is
  // still collected for the screen is dropped rather than waited for.
  ConsoleSilence(SignalPending());
  EndProgram(255);
}

void RemoveUnlessFinished(const std::string& path, int fd) { RemoveUnlessFinishedIn(AT_FDCWD, path, fd); }

void RemoveUnlessFinishedIn(int folderFd, const std::string& name, int fd) {
  struct stat info {};
  if (Files().Fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
  for (UnfinishedFile& file : unfinishedFiles) {
    if (file.set) continue;
    file.folderFd = folderFd;
    file.name = name;
    file.fd = fd;
    file.device = info.st_dev;
    file.inode = info.st_ino;
    file.set = true;
    return;
  }
}

void KeepUnfinishedFile(int folderFd, const std::string& name) {
  for (UnfinishedFile& file : unfinishedFiles) {
    if (file.set && file.folderFd == folderFd && file.name == name) file.set = false;
  }
}

void KeepUnfinishedFiles() {
  for (UnfinishedFile& file : unfinishedFiles) file.set = false;
}

void NoteRunFinished(int exitCode) { finishedExitCode = exitCode; }

bool RunIsFinished() { return finishedExitCode >= 0; }

void EndFinishedRun() {
  // As a break, what is still collected for the screen is dropped: a
  // signal means the caller is gone or the line is stalled.
  ConsoleSilence(true);
  EndProgram(finishedExitCode);
}

void EndOnRuntimeError(int errorNumber, FileRole role, FileOp op) {
  EndIfSignalled();  // a hang-up often shows as a failed write first
  NoteRuntimeError(errorNumber, role, op);
  if (role == FileRole::kConsole) {
    ConsoleSilence(true);  // standard output itself failed: the message cannot go there
  } else {
    ConsoleWrite(RuntimeErrorText(errorNumber, role, op));
  }
  EndProgram(errorNumber);
}

void EndOnFileError(int systemError, FileRole role, FileOp op) {
  fileErrorCause = systemError;
  EndOnRuntimeError(DosErrorNumber(systemError, op), role, op);
}
