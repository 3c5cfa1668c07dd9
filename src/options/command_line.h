// The command line: long options (--name=value) wherever they stand, the
// other words as the parameters of the usage text. Parsing touches nothing
// but the option record it fills.
#pragma once

#include <string>
#include <vector>

#include "options/option_values.h"
#include "options/program_options.h"

struct CommandLine {
  std::vector<std::string> params;        // the words that are not options, in order
  InfoRequest info = InfoRequest::kNone;  // the first of --help and --version
  // Empty when every option was good; otherwise the first bad one:
  std::string badWord;  // the word as given
  std::string error;    // what is wrong and what is valid, one line
};

// Parses the program's arguments (without its name) into options and
// params. A word that begins with "--" is an option, unless it comes after
// a lone "--", which ends the options. The good options are all stored
// (a --log after a bad option still records the run); the first bad one
// is reported.
CommandLine ParseCommandLine(const std::vector<std::string>& words, ProgramOptions& options);
