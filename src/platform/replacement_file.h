// A file written whole as a new file beside the one it replaces, then
// renamed over it: a reader of the name finds the old file or the new
// one, never half of one, and a symbolic link planted at the name is
// replaced rather than written through.
#pragma once

#include <string>

#include "platform/files.h"

struct ReplacementFile {
  std::string path;           // the name the new file takes
  std::string temporaryPath;  // path + ".XXXXXX", the new file until then
  ByteWriter writer;
};

// Creates the new file beside path, exclusively and never through a link
// (another name when one is taken), open for writing with writer. Until
// CommitReplacement renames it, every end of the run removes it, and only
// it. Returns 0 or the errno.
int CreateReplacement(const std::string& path, FileRole role, ReplacementFile& file);

// Closes the new file (a failed close ends the run) and renames it over
// path. Returns 0 or the rename's errno; the new file then goes when the
// run ends.
int CommitReplacement(ReplacementFile& file);
