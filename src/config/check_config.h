// citemakr --check-config: how each line of CITEMAKR.CFG is read, for the
// sysop, and whether anything in it was ignored or looks wrong.
#pragma once

#include <string>
#include <string_view>

// The report for the file's bytes, LF line ends; exitCode becomes 0 when
// every line was understood, 3 when any was ignored or the file is suspect.
std::string CheckConfigReport(std::string_view bytes, int& exitCode);
// Reads the configuration file (ConfigurationPath), writes the report to
// standard output and returns its exit code. A file that cannot be read
// ends the program with its run-time error.
int RunCheckConfig();
