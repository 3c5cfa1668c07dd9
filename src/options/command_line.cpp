#include "options/command_line.h"

#include <string_view>

#include "options/option_values.h"
#include "platform/escaped_text.h"

namespace {

enum class Flag { kNone, kHelp, kVersion, kCheckConfig };

Flag FlagNamed(std::string_view word) {
  if (word == "--help") return Flag::kHelp;
  if (word == "--version") return Flag::kVersion;
  if (word == "--check-config") return Flag::kCheckConfig;
  return Flag::kNone;
}

// A word of the command line as its error line shows it: the sysop reads
// the line in a shell, and some hosts copy standard error onto the
// caller's connection.
std::string ShownWord(std::string_view word) { return TerminalEscaped(word); }

void NoteBadWord(CommandLine& line, const std::string& word, std::string error) {
  if (!line.badWord.empty() || !line.error.empty()) return;  // the first one is reported
  line.badWord = word;
  line.error = std::move(error);
}

void ReadFlag(Flag flag, CommandLine& line, ProgramOptions& options) {
  if (flag == Flag::kCheckConfig) {
    options.checkConfig = true;
  } else if (line.info == InfoRequest::kNone) {
    line.info = flag == Flag::kHelp ? InfoRequest::kHelp : InfoRequest::kVersion;
  }
}

// One word that begins with "--" (and is not "--" alone).
void ReadOption(const std::string& word, CommandLine& line, OptionsBeingRead& read) {
  std::size_t equals = word.find('=');
  std::string_view name = std::string_view(word).substr(0, equals);
  Flag flag = FlagNamed(name);
  if (flag != Flag::kNone) {
    if (equals != std::string::npos) {
      NoteBadWord(line, word, std::string(name) + " takes no value: write it as " + std::string(name) + " alone");
    } else {
      ReadFlag(flag, line, read.options);
    }
    return;
  }
  const ValueOption* option = FindValueOption(name);
  if (option == nullptr) {
    NoteBadWord(line, word, "unknown option " + ShownWord(name) + "; the options are " +
                                std::string(kOptionNames));
    return;
  }
  std::string valid = "; valid values: " + std::string(option->validValues);
  if (equals == std::string::npos) {
    NoteBadWord(line, word, std::string(name) + " needs a value, as " + std::string(name) + "=VALUE" + valid);
    return;
  }
  std::string_view value = std::string_view(word).substr(equals + 1);
  bool emptyAllowed = name == "--from";
  if ((value.empty() && !emptyAllowed) || !option->store(value, read)) {
    NoteBadWord(line, word, "bad value \"" + ShownWord(value) + "\" for " + std::string(name) + valid);
  }
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& words, ProgramOptions& options) {
  CommandLine line;
  OptionsBeingRead read{options, std::nullopt};
  bool optionsEnded = false;
  for (const std::string& word : words) {
    if (optionsEnded || word.rfind("--", 0) != 0) {
      line.params.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else {
      ReadOption(word, line, read);
    }
  }
  // The body form's host writes Linux line ends; the header form is the
  // classic DOS file.
  LineEnds formsEnds = options.messageForm == MessageForm::kBody ? LineEnds::kAny : LineEnds::kDos;
  options.lineEnds = read.lineEnds.value_or(formsEnds);
  options.lineEndsGiven = read.lineEnds.has_value();
  return line;
}

