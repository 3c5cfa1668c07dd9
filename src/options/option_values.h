// The values each long option takes, checked and stored; the error texts
// name the valid values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "options/program_options.h"

// The options being filled, and what the line ends will be when given:
// otherwise the message form decides them once the whole line is read.
struct OptionsBeingRead {
  ProgramOptions& options;
  std::optional<LineEnds> lineEnds;
};

// A long option that takes a value: its name (with "--"), its valid values
// in words for the error line, and how a value is stored. store returns
// false for a value the option does not take.
struct ValueOption {
  std::string_view name;
  std::string_view validValues;
  bool (*store)(std::string_view value, OptionsBeingRead& read);
};

// The option called name ("--colors"), or nullptr.
const ValueOption* FindValueOption(std::string_view name);

// Every option name, for the error line of an unknown one.
extern const std::string_view kOptionNames;

// "06-14-93" for "1993-06-14"; nothing unless text is a real calendar date
// written YYYY-MM-DD.
std::optional<std::string> ShortDateOf(std::string_view text);
