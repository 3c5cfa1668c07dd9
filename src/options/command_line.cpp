#include "options/command_line.h"

#include <string_view>

#include "options/option_values.h"
#include "platform/escaped_text.h"

namespace {

// A word of the command line as its error line shows it: the sysop reads
// the line in a shell, and some hosts copy standard error onto the
// caller's connection.
std::string ShownWord(std::string_view word) { return TerminalEscaped(word); }

void NoteBadWord(CommandLine& line, const std::string& word, std::string error) {
  if (!line.badWord.empty() || !line.error.empty()) return;  // the first one is reported
  line.badWord = word;
  line.error = std::move(error);
}

// One word that begins with "--" (and is not "--" alone).
void ReadOption(const std::string& word, CommandLine& line, OptionsBeingRead& read) {
  std::size_t equals = word.find('=');
  std::string_view name = std::string_view(word).substr(0, equals);
  const OptionRow* option = FindOption(name);
  if (option == nullptr) {
    NoteBadWord(line, word, "unknown option " + ShownWord(name) + "; the options are " + OptionNames());
    return;
  }
  if (option->valueForm.empty()) {
    if (equals != std::string::npos) {
      NoteBadWord(line, word, std::string(name) + " takes no value: write it as " + std::string(name) + " alone");
    } else {
      option->store({}, read);
    }
    return;
  }
  std::string valid = "; valid values: " + std::string(option->validValues);
  if (equals == std::string::npos) {
    NoteBadWord(line, word, std::string(name) + " needs a value, as " + std::string(name) + "=VALUE" + valid);
    return;
  }
  std::string_view value = std::string_view(word).substr(equals + 1);
  if ((value.empty() && !option->emptyAllowed) || !option->store(value, read)) {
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
  line.info = read.info;
  return line;
}
