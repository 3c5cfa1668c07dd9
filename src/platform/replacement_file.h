// A file written whole as a new file beside the one it replaces, then
// renamed over it: a reader of the name finds the old file or the new
// one, never half of one, and a symbolic link planted at the name is
// replaced rather than written through. Everything is done by name in the
// folder through one descriptor of it (openat, renameat), so the folder
// cannot be swapped between making the new file and renaming it.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/files.h"

struct ReplacementFile {
  int folderFd = -1;          // the folder, open for the *at calls
  std::string name;           // the name the new file takes there
  std::string temporaryName;  // name + ".XXXXXX", the new file until then
  ByteWriter writer;
};

// Creates the new file beside path, exclusively and never through a link
// (another name when one is taken), open for writing with writer. Until
// CommitReplacement renames it, every end of the run removes it, and only
// it. First removes the stale new files of this name that runs killed
// outright left there (IsStaleNewFile). Returns 0 or the errno.
int CreateReplacement(const std::string& path, FileRole role, ReplacementFile& file);
// The same for the file called name in the folder folderFd is open on;
// file takes folderFd over and closes it once the new file has its name
// (until the run ends, when it does not).
int CreateReplacementIn(int folderFd, const std::string& name, FileRole role, ReplacementFile& file);

// Closes the new file (a failed close ends the run), then, unless a
// signal has come by then (which ends the run as a signal: the new file
// goes, the old one stays), renames it over the name. Returns 0 or the
// rename's errno; the new file then goes when the run ends.
int CommitReplacement(ReplacementFile& file);

// True for a new file that a run killed before its rename (SIGKILL, the
// OOM killer) left beside name: called name, a dot and six letters of the
// program's own (as mkstemp's: A-Z, a-z, 0-9); a regular file (info as
// lstat says, never a link's target) of the running user's, last written
// more than an hour before now.
bool IsStaleNewFile(const std::string& entry, const std::string& name, const struct stat& info, long now);
