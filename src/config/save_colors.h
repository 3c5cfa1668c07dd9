// Setup mode's save of the colors to the configuration file.
#pragma once

#include <string>

struct ColorSet;
// Writes colors as the first four bytes of the configuration at path,
// keeping the rest of an existing file; a new file holds exactly the four
// bytes. The file is written anew beside the one it replaces and renamed
// over it, through a descriptor of its folder. A link at path (a shared
// configuration) is followed once, only when its owner may be trusted
// (FollowTrustedLinks), and the file it names keeps its mode, owner and
// group where permitted; a link that may not be followed, or does not name
// a regular file, ends the program with run-time error 5 and changes
// nothing. Any other failure ends it with its run-time error, leaving the
// file as it was. A signal before the rename ends the run as a signal;
// after it, the run is finished (NoteRunFinished).
void SaveColors(const ColorSet& colors, const std::string& path);
