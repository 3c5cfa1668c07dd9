// Where the quote file may go: never over a file the run needs or keeps.
#pragma once

#include <string>

#include "platform/files.h"

// The file that creating quotePath would write: symbolic links followed,
// dangling ones included.
std::string QuoteTarget(const std::string& quotePath);

// True when target is (by device and inode) the message, the
// configuration at configPath,
// QUOTES.CRC, or the regular file that standard output or standard input
// is; or, not existing yet, would be created as that configuration or as
// QUOTES.CRC in the current directory; or is still a link whose end is
// unknown.
bool IsKeptFile(const std::string& target, const TextReader& message, const std::string& configPath);

// True when the file just created on fd is one of those files after all
// (a spelling the name check cannot see, as on a case-blind file system).
bool IsKeptFileOn(int fd, const TextReader& message, const std::string& configPath);
