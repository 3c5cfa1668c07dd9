// The option parser against a plain reading of the grammar: the words are
// the input split at NUL bytes (as argv would hold them), and whatever
// they are the parser must sort them into parameters and options exactly
// as the grammar says, store only values the options take, and report a
// bad one in one printable line.
#include <ctime>
#include <string>
#include <vector>

#include "config/test_settings.h"
#include "fuzz_checks.h"
#include "options/command_line.h"
#include "options/program_options.h"
#include "reference_text.h"
#include "support/raw_controls.h"

namespace {

std::vector<std::string> SplitAtNul(std::string_view input) {
  std::vector<std::string> words;
  std::size_t from = 0;
  for (;;) {
    std::size_t nul = input.find('\0', from);
    words.emplace_back(input.substr(from, nul == std::string_view::npos ? std::string_view::npos : nul - from));
    if (nul == std::string_view::npos) return words;
    from = nul + 1;
  }
}

bool IsOptionWord(const std::string& word) { return word.size() > 2 && word.rfind("--", 0) == 0; }

std::vector<std::string> ExpectedParams(const std::vector<std::string>& words) {
  std::vector<std::string> params;
  bool ended = false;
  for (const std::string& word : words) {
    if (!ended && word == "--") {
      ended = true;
    } else if (ended || !IsOptionWord(word)) {
      params.push_back(word);
    }
  }
  return params;
}

bool Printable(const std::string& text) {
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) return false;
  }
  return true;
}

// The --date value that would be stored for a date, by the C library's
// own calendar: a real date is one that timegm leaves as it is.
// The number in text[from, from + count), or -1 unless all digits.
int Number(const std::string& text, std::size_t from, std::size_t count) {
  int number = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

bool IsRealDate(const std::string& shown, const std::string& given) {
  if (given.size() != 10 || given[4] != '-' || given[7] != '-') return false;
  int year = Number(given, 0, 4), month = Number(given, 5, 2), day = Number(given, 8, 2);
  if (year < 0 || month < 0 || day < 0) return false;
  std::tm date{};
  date.tm_year = year - 1900;
  date.tm_mon = month - 1;
  date.tm_mday = day;
  std::tm normal = date;
  timegm(&normal);
  if (normal.tm_year != date.tm_year || normal.tm_mon != date.tm_mon || normal.tm_mday != date.tm_mday) return false;
  return shown == given.substr(5, 2) + "-" + given.substr(8, 2) + "-" + given.substr(2, 2);
}

// The value of the last --name= word before a lone "--", if any.
const std::string* LastValue(const std::vector<std::string>& words, const std::string& name) {
  const std::string* last = nullptr;
  for (const std::string& word : words) {
    if (word == "--") break;
    if (word.rfind(name + "=", 0) == 0) last = &word;
  }
  return last;
}

std::string CheckGoodLine(const std::vector<std::string>& words, const ProgramOptions& options) {
  if (options.fromName && !Printable(*options.fromName)) return "a --from with control bytes was taken";
  if (options.toName && (options.toName->empty() || !Printable(*options.toName))) {
    return "an empty --to, or one with control bytes, was taken";
  }
  if (options.dateText) {
    const std::string* word = LastValue(words, "--date");
    if (word == nullptr) return "a date without --date";
    if (!IsRealDate(*options.dateText, word->substr(7))) return "--date took " + EscapedBytes(*word);
  }
  const std::string* ends = LastValue(words, "--line-ends");
  LineEnds expectedEnds = ends != nullptr ? (*ends == "--line-ends=any" ? LineEnds::kAny : LineEnds::kDos)
                          : options.messageForm == MessageForm::kBody ? LineEnds::kAny
                                                                      : LineEnds::kDos;
  if (options.lineEnds != expectedEnds) return "line ends not resolved from the form";
  if (!ClassicQuotePath(TestOptions()) && LastValue(words, "--colors") == nullptr &&
      LastValue(words, "--message-form") == nullptr && ends == nullptr &&
      LastValue(words, "--control-lines") == nullptr && LastValue(words, "--from") == nullptr &&
      LastValue(words, "--to") == nullptr && options.dateText == std::nullopt &&
      LastValue(words, "--charset") == nullptr) {
    return "no quote option given, yet the quote path is not the classic one";
  }
  return "";
}

}  // namespace

std::string CheckOptionsInput(std::string_view input) {
  std::vector<std::string> words = SplitAtNul(input);
  ProgramOptions& options = TestOptions();
  options = ProgramOptions{};
  CommandLine line = ParseCommandLine(words, options);
  std::string failure;
  if (line.params != ExpectedParams(words)) {
    failure = "the parameters are not the words that are no options";
  } else if (line.error.empty() != line.badWord.empty()) {
    failure = "an error without its word, or a word without its error";
  } else if (std::string raw = RawControlIn(line.error, "", true); !raw.empty()) {
    failure = "the error line holds " + raw + ": " + EscapedBytes(line.error);
  } else if (!line.badWord.empty() && !IsOptionWord(line.badWord)) {
    failure = "the bad word " + EscapedBytes(line.badWord) + " is no option";
  } else if (line.error.empty()) {
    failure = CheckGoodLine(words, options);
  }
  // The same line twice gives the same options: the last of each counts.
  if (failure.empty() && line.error.empty()) {
    std::vector<std::string> twice = words;
    twice.insert(twice.end(), words.begin(), words.end());
    ProgramOptions again;
    ParseCommandLine(twice, again);
    if (again.colors != options.colors || again.fromName != options.fromName || again.dateText != options.dateText ||
        again.lineEnds != options.lineEnds || again.logPath != options.logPath || again.toName != options.toName ||
        again.configPath != options.configPath) {
      failure = "an option given twice does not end as the last one";
    }
  }
  options = ProgramOptions{};
  return failure;
}
