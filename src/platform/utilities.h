// Small helpers shared by every subsystem.
#pragma once

#include <string>
#include <string_view>

// True only for an existing regular file; false for directories, an empty
// name and any failure. Opens nothing and never ends the program.
bool FileExists(std::string_view name);

// Copy of text with a to z turned into A to Z; every other byte unchanged.
std::string UpperCase(std::string_view text);
