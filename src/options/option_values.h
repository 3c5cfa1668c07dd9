// The table of the long options: for each its name, the value it takes,
// its valid values in words for the error line, its lines in --help and
// how a value is stored. The parser, --help and the tests all read it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "options/program_options.h"
#include "platform/work_queue.h"

enum class InfoRequest { kNone, kHelp, kVersion };

// The options being filled, and what the line ends will be when given:
// otherwise the message form decides them once the whole line is read.
struct OptionsBeingRead {
  ProgramOptions& options;
  std::optional<LineEnds> lineEnds;
  InfoRequest info = InfoRequest::kNone;  // the first of --help and --version
};

// One long option. valueForm is how --help writes its value
// ("header|body"); an option without one takes no value, and store is
// then called with an empty value. help is its text in --help, lines
// separated by '\n'. store returns false for a value the option does not
// take.
struct OptionRow {
  std::string_view name;
  std::string_view valueForm;
  std::string_view validValues;
  std::string_view help;
  bool (*store)(std::string_view value, OptionsBeingRead& read);
  bool emptyAllowed = false;  // an empty value is a value (--from=)
};

// Every option, in the order --help and the error line name them.
std::span<const OptionRow> OptionTable();
// The option called name ("--colors"), or nullptr.
const OptionRow* FindOption(std::string_view name);
// Every option name, ", " between them, for the error line of an unknown one.
std::string OptionNames();

// The most threads --threads takes: as many as the work queue runs.
inline constexpr int kMaxThreads = kMostWorkers;

// "06-14-93" for "1993-06-14"; nothing unless text is a real calendar date
// written YYYY-MM-DD.
std::optional<std::string> ShortDateOf(std::string_view text);
