// The one way out of the program.
//
// Every end, normal or not, runs the exit steps (which put the terminal
// back as it was found), flushes standard output and exits with the code.
// Nothing else in the program calls exit.
#pragma once

#include <string>

#include "platform/errors.h"

// Sets up the platform layer: remembers the terminal's mode and installs
// the signal handlers. Runs once, before anything is read or shown.
void ConsoleInit();

// Adds a step that runs at every end of the program, newest first.
void AddExitStep(void (*step)());

// Ends the program with exitCode after the exit steps and a flush.
[[noreturn]] void EndProgram(int exitCode);

// Ends the program as a user break: exit code 255, and nothing more is
// written to standard output (what was already buffered still goes out).
[[noreturn]] void EndOnUserBreak();

// Until KeepUnfinishedFiles, every end of the program (a run-time error, a
// break, a signal, running out of memory) first deletes the file at path,
// which fd is open on: a quote or record cut short must not look like a
// finished one. Only a regular file that is still the one fd has open is
// deleted (never a device such as /dev/full), and fd, while still open on
// it, is closed first so that its blocks are free at once. Up to two files
// at a time.
void RemoveUnlessFinished(const std::string& path, int fd);
// The same for the file called name in the folder folderFd is open on
// (which stays open until the file is kept or the run ends).
void RemoveUnlessFinishedIn(int folderFd, const std::string& name, int fd);
// The file called name in folderFd's folder is kept (it took another name).
void KeepUnfinishedFile(int folderFd, const std::string& name);
void KeepUnfinishedFiles();

// The run's work is done (its files have their names) and it ends with
// exitCode. A signal from now on still ends it at the next look, for a
// stalled screen must not hold it, but as this finished run: exitCode, and
// the end noted as it is, not as a break.
void NoteRunFinished(int exitCode);
bool RunIsFinished();
// Ends a finished run at once, what is still collected for the screen
// dropped.
[[noreturn]] void EndFinishedRun();

// Writes "Runtime error NNN at RRRR:OOOO." and CR LF, then ends with NNN.
[[noreturn]] void EndOnRuntimeError(int errorNumber, FileRole role, FileOp op);

// Ends the run as running out of memory does: run-time error 203.
[[noreturn]] void EndOnOutOfMemory();

// Maps a failed system call's errno to the DOS error number and ends.
[[noreturn]] void EndOnFileError(int systemError, FileRole role, FileOp op);
