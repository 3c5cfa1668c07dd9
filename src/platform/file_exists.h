// Whether a file is there to open, asked through the file seam.
#pragma once

#include <string_view>

// True only for an existing regular file; false for directories, an empty
// name and any failure. Opens nothing and never ends the program.
bool FileExists(std::string_view name);
