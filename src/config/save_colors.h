// Setup mode's save of the colors to the configuration file.
#pragma once

#include <string>

struct ColorSet;
// Writes colors as the first four bytes of the configuration at path,
// keeping the rest of an existing file; a new file holds exactly the four
// bytes. The file is written anew beside the one it replaces and renamed
// over it. A link at path (a shared configuration) is followed once, and
// the file it names keeps its mode, owner and group where permitted; one
// that does not name a regular file ends the program with run-time error
// 5 and changes nothing. Any other failure ends it with its run-time
// error, leaving the file as it was.
void SaveColors(const ColorSet& colors, const std::string& path);
