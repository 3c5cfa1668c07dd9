// The body lines of the input message, read afresh for showing them.
#pragma once

#include <string>
#include <vector>

#include "console/files.h"

// Reads the message at path and returns its body lines (body line 1 is the
// line after the date line), each as the quote job reads it: its first 255
// bytes, without a trailing continuation mark. Ends the program with exit
// code 2 when the message cannot be opened.
std::vector<std::string> LoadBodyLines(const std::string& path);

// The same from an open reader, which it leaves at the end.
std::vector<std::string> ReadBodyLines(TextReader& reader);
