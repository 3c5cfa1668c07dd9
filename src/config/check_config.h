// citemakr --check-config: how each line of CITEMAKR.CFG is read, for the
// sysop, and whether anything in it was ignored or looks wrong.
#pragma once

#include <string>
#include <string_view>

#include "config/config.h"

// The fewest columns of text an initials style's lines can leave after its
// prefix, whatever the sender's initials, in the quote's charset: the
// quote engine's measure, passed in from above.
using PrefixRoomFn = long (*)(const CustomStyle& style, Charset charset);

// The report for the bytes of file, LF line ends; exitCode becomes 0 when
// every line was understood, 3 when any was ignored or the file is suspect
// (a colour byte that is no digit, or with room given, a prefix that leaves
// fewer than kMinQuoteWidth columns of text).
std::string CheckConfigReport(std::string_view bytes, const ConfigFile& file, int& exitCode,
                              PrefixRoomFn room = nullptr);
// Reads the configuration file, writes the report to
// standard output and returns its exit code, having noted the end for the
// log. A file that cannot be read ends the program with its run-time error.
int RunCheckConfig(const ConfigFile& file, PrefixRoomFn room);
