#include "options/option_values.h"

#include <array>

#include "options/color_dialects.h"
#include "platform/caret_form.h"

namespace {

template <typename T>
struct Word {
  std::string_view text;
  T value;
};

// Stores the value whose word is text; false when none is.
template <typename T, std::size_t N>
bool StoreWord(const std::array<Word<T>, N>& words, std::string_view text, T& field) {
  for (const auto& word : words) {
    if (word.text == text) {
      field = word.value;
      return true;
    }
  }
  return false;
}

constexpr std::array<Word<MessageForm>, 2> kForms{{{"header", MessageForm::kHeader}, {"body", MessageForm::kBody}}};
constexpr std::array<Word<LineEnds>, 2> kLineEnds{{{"dos", LineEnds::kDos}, {"any", LineEnds::kAny}}};
constexpr std::array<Word<bool>, 2> kControlLines{{{"keep", false}, {"drop", true}}};
constexpr std::array<Word<Reflow>, 2> kReflows{{{"classic", Reflow::kClassic}, {"paragraphs", Reflow::kParagraphs}}};
constexpr std::array<Word<Charset>, 2> kCharsets{{{"cp437", Charset::kCp437}, {"utf-8", Charset::kUtf8}}};

bool StoreColors(std::string_view value, OptionsBeingRead& read) {
  for (const ColorDialectName& dialect : kColorDialects) {
    if (dialect.name == value) {
      read.options.colors = dialect.dialect;
      return true;
    }
  }
  return false;
}

const std::string kColorsAccepted = JoinColorDialectNames(", ", " or ");

bool StoreForm(std::string_view value, OptionsBeingRead& read) {
  return StoreWord(kForms, value, read.options.messageForm);
}

bool StoreLineEnds(std::string_view value, OptionsBeingRead& read) {
  LineEnds ends{};
  if (!StoreWord(kLineEnds, value, ends)) return false;
  read.lineEnds = ends;
  return true;
}

bool StoreControlLines(std::string_view value, OptionsBeingRead& read) {
  return StoreWord(kControlLines, value, read.options.dropControlLines);
}

// A name goes into the quote's header line: a control byte there would
// reach the caller's terminal or break the line.
bool HoldsControlByte(std::string_view value) {
  for (char c : value) {
    if (IsControlByte(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

bool StoreFrom(std::string_view value, OptionsBeingRead& read) {
  if (HoldsControlByte(value)) return false;
  read.options.fromName = std::string(value);
  return true;
}

bool StoreTo(std::string_view value, OptionsBeingRead& read) {
  if (HoldsControlByte(value)) return false;
  read.options.toName = std::string(value);
  return true;
}

bool StoreDate(std::string_view value, OptionsBeingRead& read) {
  std::optional<std::string> shown = ShortDateOf(value);
  if (!shown) return false;
  read.options.dateText = shown;
  return true;
}

bool StoreCharset(std::string_view value, OptionsBeingRead& read) {
  return StoreWord(kCharsets, value, read.options.charset);
}

bool StoreScreenCharset(std::string_view value, OptionsBeingRead& read) {
  return StoreWord(kCharsets, value, read.options.screenCharset);
}

bool StoreReflow(std::string_view value, OptionsBeingRead& read) {
  Reflow reflow{};
  if (!StoreWord(kReflows, value, reflow)) return false;
  read.options.reflow = reflow;
  return true;
}

bool StoreLog(std::string_view value, OptionsBeingRead& read) {
  read.options.logPath = std::string(value);
  return true;
}

// A number from low to high (at most three digits) written plainly: no
// sign, no leading zero.
bool ReadPlainNumber(std::string_view value, int low, int high, int& number) {
  if (value.empty() || value.size() > 3 || value[0] == '0') return false;
  int read = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    read = read * 10 + (c - '0');
  }
  if (read < low || read > high) return false;
  number = read;
  return true;
}

bool StoreThreads(std::string_view value, OptionsBeingRead& read) {
  return ReadPlainNumber(value, 1, 64, read.options.threads);
}

// Digits only, so that "300s" or "-1" is refused rather than read as
// something else.
bool StoreIdleTimeout(std::string_view value, OptionsBeingRead& read) {
  long seconds = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    seconds = seconds * 10 + (c - '0');
    if (seconds > kMaxIdleTimeoutSeconds) return false;
  }
  read.options.idleTimeoutSeconds = static_cast<int>(seconds);
  return true;
}

bool StoreWidth(std::string_view value, OptionsBeingRead& read) {
  return ReadPlainNumber(value, kMinWidth, kMaxWidth, read.options.width);
}

bool StoreConfig(std::string_view value, OptionsBeingRead& read) {
  read.options.configPath = std::string(value);
  return true;
}

const std::array<ValueOption, 15> kValueOptions{{
    {"--colors", kColorsAccepted, StoreColors},
    {"--message-form", "header or body", StoreForm},
    {"--line-ends", "dos or any", StoreLineEnds},
    {"--control-lines", "keep or drop", StoreControlLines},
    {"--from", "a name without control bytes, or nothing", StoreFrom},
    {"--to", "a name without control bytes", StoreTo},
    {"--date", "a calendar date written YYYY-MM-DD", StoreDate},
    {"--charset", "cp437 or utf-8", StoreCharset},
    {"--screen-charset", "cp437 or utf-8", StoreScreenCharset},
    {"--log", "a file name", StoreLog},
    {"--config", "a file name", StoreConfig},
    {"--threads", "a number from 1 to 64", StoreThreads},
    {"--idle-timeout", "a whole number of seconds from 0 to 86400", StoreIdleTimeout},
    {"--reflow", "classic or paragraphs", StoreReflow},
    {"--width", "a number of columns from 30 to 120", StoreWidth},
}};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The number written in text[from, from + count), all digits; -1 otherwise.
int DigitsAt(std::string_view text, std::size_t from, std::size_t count) {
  int number = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

}  // namespace

const std::string_view kOptionNames =
    "--colors, --message-form, --line-ends, --control-lines, --from, --to, --date, --charset, "
    "--screen-charset, --log, --config, --threads, --idle-timeout, --reflow, --width, --check-config, --help, "
    "--version";

const ValueOption* FindValueOption(std::string_view name) {
  for (const ValueOption& option : kValueOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

std::optional<std::string> ShortDateOf(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int year = DigitsAt(text, 0, 4);
  int month = DigitsAt(text, 5, 2);
  int day = DigitsAt(text, 8, 2);
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  // Shown as a date line's short date is: month, day, the year's last two.
  return std::string(text.substr(5, 2)) + "-" + std::string(text.substr(8, 2)) + "-" +
         std::string(text.substr(2, 2));
}
