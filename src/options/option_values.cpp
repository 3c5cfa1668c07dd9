/*
 * Holds the table of long options and turns the text given for an option into a setting. Each row
 * points to one Store function, which checks the value and writes it into the ProgramOptions
 * behind OptionsBeingRead, or into that struct's own lineEnds or info. A Store function that
 * returns false has written nothing, so a refused value leaves the earlier setting as it was.
 * FindOption, OptionTable and OptionNames all read the same static rows, which keeps lookup, help
 * and error line in step.
 */
#include "options/option_values.h"

#include <array>
#include <string>

#include "options/color_dialects.h"
#include "platform/caret_form.h"

namespace {

// Pairs a word accepted on the command line with the value it stands for; each fixed set of words
// below is an array of these.
template <typename T>
struct Word {
  std::string_view text;
  T value;
};

// Stores the value whose word is text; false when none is.
template <typename T, std::size_t N>
bool StoreWord(const std::array<Word<T>, N>& words, std::string_view text, T& field) {
  for (const auto& word : words) {
    // The whole word must match, in the same case: "Header" or "head" is not "header".
    if (word.text == text) {
      field = word.value;
      return true;
    }
  }
  return false;
}

constexpr std::array<Word<MessageForm>, 2> kForms{{{"header", MessageForm::kHeader}, {"body", MessageForm::kBody}}};
constexpr std::array<Word<LineEnds>, 2> kLineEnds{{{"dos", LineEnds::kDos}, {"any", LineEnds::kAny}}};
// The value answers "drop it?", so "keep" is false. --control-lines and --signature share these
// words, and both store into fields named for dropping.
constexpr std::array<Word<bool>, 2> kKeepOrDrop{{{"keep", false}, {"drop", true}}};
constexpr std::array<Word<Reflow>, 2> kReflows{{{"classic", Reflow::kClassic}, {"paragraphs", Reflow::kParagraphs}}};
constexpr std::array<Word<Charset>, 2> kCharsets{{{"cp437", Charset::kCp437}, {"utf-8", Charset::kUtf8}}};

bool StoreColors(std::string_view value, OptionsBeingRead& read) {
  // The accepted names come from kColorDialects, the list the dialects are defined by, so no
  // second list of words is kept here.
  for (const ColorDialectName& dialect : kColorDialects) {
    if (dialect.name == value) {
      read.options.colors = dialect.dialect;
      return true;
    }
  }
  return false;
}

bool StoreForm(std::string_view value, OptionsBeingRead& read) {
  return StoreWord(kForms, value, read.options.messageForm);
}

bool StoreLineEnds(std::string_view value, OptionsBeingRead& read) {
  // Read into a local first, because StoreWord needs a plain LineEnds and read.lineEnds is an
  // optional. It stays empty unless the option is given, which lets the message form decide later,
  // whichever of the two options comes first.
  LineEnds ends{};
  if (!StoreWord(kLineEnds, value, ends)) return false;
  read.lineEnds = ends;
  return true;
}

bool StoreControlLines(std::string_view value, OptionsBeingRead& read) {
  return StoreWord(kKeepOrDrop, value, read.options.dropControlLines);
}

// A name goes into the quote's header line: a control byte there would
// reach the caller's terminal or break the line.
bool HoldsControlByte(std::string_view value) {
  for (char c : value) {
    // The cast keeps bytes from 128 up, such as accented letters, from turning negative where char
    // is signed.
    if (IsControlByte(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

bool StoreFrom(std::string_view value, OptionsBeingRead& read) {
  // An empty name passes this test, and the row for --from sets emptyAllowed, so "--from=" stores
  // an empty name rather than leaving the field alone.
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
  // What is kept is the short form, not the text as typed: "1993-06-14" is stored as "06-14-93". A
  // date that is not in the calendar stores nothing.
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
  // Three digits at most keep the sum below 1000, so it cannot overflow, and also mean that a high
  // above 999 could never be reached. Refusing a leading '0' refuses "0" itself, so a low of 0
  // would not work here.
  if (value.empty() || value.size() > 3 || value[0] == '0') return false;
  int read = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    read = read * 10 + (c - '0');
  }
  // The result is handed over only after the range check, so callers may pass the option's own
  // field as number and still keep its old value on failure.
  if (read < low || read > high) return false;
  number = read;
  return true;
}

bool StoreThreads(std::string_view value, OptionsBeingRead& read) {
  return ReadPlainNumber(value, 1, kMaxThreads, read.options.threads);
}

// Digits only, so that "300s" or "-1" is refused rather than read as
// something else.
bool StoreIdleTimeout(std::string_view value, OptionsBeingRead& read) {
  long seconds = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    seconds = seconds * 10 + (c - '0');
    // Checked after every digit, so a long row of digits is refused before seconds can overflow.
    // With a limit of 86400, "86401" grows through 8, 86, 864 and 8640 and is refused at the last
    // digit. Zero is allowed here, and so are leading zeros: "060" is 60.
    if (seconds > kMaxIdleTimeoutSeconds) return false;
  }
  read.options.idleTimeoutSeconds = static_cast<int>(seconds);
  return true;
}

bool StoreWidth(std::string_view value, OptionsBeingRead& read) {
  return ReadPlainNumber(value, kMinWidth, kMaxWidth, read.options.width);
}

bool StoreQuoteDepth(std::string_view value, OptionsBeingRead& read) {
  int depth = 0;
  // The bounds 1 and 9 are repeated in words in this option's row; change them together.
  if (!ReadPlainNumber(value, 1, 9, depth)) return false;
  read.options.quoteDepth = depth;
  return true;
}

bool StoreSignature(std::string_view value, OptionsBeingRead& read) {
  bool drop = false;
  if (!StoreWord(kKeepOrDrop, value, drop)) return false;
  read.options.dropSignature = drop;
  return true;
}

bool StoreConfig(std::string_view value, OptionsBeingRead& read) {
  read.options.configPath = std::string(value);
  return true;
}

// The value is ignored, since the row has no value form: giving the option is enough to set the
// flag.
bool StoreCheckConfig(std::string_view, OptionsBeingRead& read) {
  read.options.checkConfig = true;
  return true;
}

bool StoreInfoRequest(InfoRequest request, OptionsBeingRead& read) {
  // Here the first request counts, unlike the other options, where a later value replaces an
  // earlier one: "--version --help" leaves kVersion.
  if (read.info == InfoRequest::kNone) read.info = request;
  return true;
}

bool StoreHelp(std::string_view, OptionsBeingRead& read) { return StoreInfoRequest(InfoRequest::kHelp, read); }

bool StoreVersion(std::string_view, OptionsBeingRead& read) { return StoreInfoRequest(InfoRequest::kVersion, read); }

// Built on first use, so that a test's static value may read it too.
const std::array<OptionRow, 20>& OptionRows() {
  // The rows hold string_views, not copies, so the texts put together at run time must be static
  // and stand before kOptions. A temporary string in a row would leave its view dangling.
  static const std::string kColorsForm = JoinColorDialectNames("|", "|");
  static const std::string kColorsAccepted = JoinColorDialectNames(", ", " or ");
  static const std::string kThreadsAccepted = "a number from 1 to " + std::to_string(kMaxThreads);
  static const std::string kThreadsHelp = "threads for a large message or quote, 1 to " + std::to_string(kMaxThreads) +
                                          "\n(default: one on a busy host; the idle CPUs,\n"
                                          "at most 4, when 3 or more of them are idle)";
  static const std::string kWidthAccepted =
      "a number of columns from " + std::to_string(kMinWidth) + " to " + std::to_string(kMaxWidth);
  static const std::string kWidthHelp = "the columns the framed styles re-flow the\nmessage to, " +
                                        std::to_string(kMinWidth) + " to " + std::to_string(kMaxWidth) +
                                        ", for callers with wide\nterminals (default " + std::to_string(kDefaultWidth) +
                                        "); --check-config with it\ntells the columns the frames then take";
  // The count of 20 must follow the number of rows. One row too many does not compile, but one too
  // few does, and leaves a last row with an empty name and a null store. The order of the rows is
  // the order shown in --help and in the error line.
  static const std::array<OptionRow, 20> kOptions{{
      {"--colors", kColorsForm, kColorsAccepted,
       "colour codes in the quote file: heart\n"
       "codes (byte 3 and a digit), Ctrl-A codes, pipe\n"
       "codes, or none (default heart)",
       StoreColors},
      {"--message-form", "header|body", "header or body",
       "header: the message begins with a sender\n"
       "line and a date line; body: the whole file is\n"
       "the message body (default header)",
       StoreForm},
      {"--line-ends", "dos|any", "dos or any",
       "dos: CR LF or a lone CR ends a line; any: a lone\n"
       "LF does too (default dos with the header form,\n"
       "any with the body form or when the message's\n"
       "first line end is a lone LF)",
       StoreLineEnds},
      {"--control-lines", "keep|drop", "keep or drop",
       "drop leaves out the body lines that begin\n"
       "with byte 4 (default keep)",
       StoreControlLines},
      {"--from", "NAME", "a name without control bytes, or nothing",
       "the sender's name, in place of the sender line\n"
       "(default: the sender line; empty in the body form)",
       StoreFrom, true},
      {"--to", "NAME", "a name without control bytes",
       "the recipient's name, in place of ALL (cut so\n"
       "that sender and recipient take 45 bytes at most)",
       StoreTo},
      {"--date", "YYYY-MM-DD", "a calendar date written YYYY-MM-DD",
       "the message's date, in place of the date line\n"
       "(default: the date line; none in the body form)",
       StoreDate},
      {"--charset", "cp437|utf-8", "cp437 or utf-8",
       "charset of the message, of --from, of\n"
       "CITEMAKR.CFG's texts and of the quote file\n"
       "(default cp437)",
       StoreCharset},
      {"--screen-charset", "cp437|utf-8", "cp437 or utf-8", "charset of the screens (default cp437)",
       StoreScreenCharset},
      {"--log", "FILE", "a file name",
       "append one line about the run to FILE (default:\n"
       "no log)",
       StoreLog},
      {"--config", "FILE", "a file name",
       "read and save the configuration in FILE in place\n"
       "of CITEMAKR.CFG in the working directory",
       StoreConfig},
      {"--threads", "N", kThreadsAccepted, kThreadsHelp, StoreThreads},
      {"--idle-timeout", "SECONDS", "a whole number of seconds from 0 to 86400",
       "end the run as a hang-up does when no key comes\n"
       "for SECONDS (0 to 86400; default 0, no limit)",
       StoreIdleTimeout},
      {"--reflow", "classic|paragraphs", "classic or paragraphs",
       "classic: the end of a long line is carried\n"
       "into the next; paragraphs: blank lines, quoted\n"
       "lines, signatures, lists and lines laid out by\n"
       "hand stay as written, and prose is re-flowed\n"
       "by paragraphs (default: CITEMAKR.CFG's reflow=\n"
       "setting, else classic; initials styles always\n"
       "use paragraphs)",
       StoreReflow},
      {"--width", "N", kWidthAccepted, kWidthHelp, StoreWidth},
      {"--quote-depth", "N", "a number from 1 to 9",
       "leave out the lines quoted N or more levels\n"
       "deep, each run of them as one [...] line (1 to\n"
       "9; default: CITEMAKR.CFG's quote-depth=\n"
       "setting, else every level)",
       StoreQuoteDepth},
      {"--signature", "keep|drop", "keep or drop",
       "drop leaves out the sender's signature (\"-- \"\n"
       "and at most 8 lines) and a closing \"... \"\n"
       "tagline (default: CITEMAKR.CFG's signature=\n"
       "setting, else keep)",
       StoreSignature},
      {"--check-config", "", "", "report how each line of CITEMAKR.CFG is read", StoreCheckConfig},
      {"--help", "", "", "show this text and end", StoreHelp},
      {"--version", "", "", "show the version and end", StoreVersion},
  }};
  return kOptions;
}

// Century years are leap years only when 400 divides them: 2000 is one, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month must already be known to lie in 1 to 12, since it indexes the array unchecked.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The number written in text[from, from + count), all digits; -1 otherwise.
int DigitsAt(std::string_view text, std::size_t from, std::size_t count) {
  // The caller must make sure that from + count lies within text. As a sum of digits is never
  // negative, -1 cannot be mistaken for a number.
  int number = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

}  // namespace

// The span looks at the static array, so it and pointers to its rows stay valid until the program
// ends.
std::span<const OptionRow> OptionTable() { return OptionRows(); }

const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& option : OptionRows()) {
    // The name is compared whole and with its dashes, so a shortened "--col" finds nothing.
    if (option.name == name) return &option;
  }
  return nullptr;
}

std::string OptionNames() {
  std::string names;
  for (const OptionRow& option : OptionRows()) {
    if (!names.empty()) names += ", ";
    names += option.name;
  }
  return names;
}

std::optional<std::string> ShortDateOf(std::string_view text) {
  // The length is tested first, which makes the fixed positions here and in DigitsAt safe to read.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int year = DigitsAt(text, 0, 4);
  int month = DigitsAt(text, 5, 2);
  int day = DigitsAt(text, 8, 2);
  // The tests run from left to right, so DaysInMonth is reached only with a month from 1 to 12. A
  // -1 from DigitsAt fails the lower bound of its part. "2000-02-29" passes and gives "02-29-00";
  // "1900-02-29" fails, as that February has 28 days.
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  // Shown as a date line's short date is: month, day, the year's last two.
  return std::string(text.substr(5, 2)) + "-" + std::string(text.substr(8, 2)) + "-" + std::string(text.substr(2, 2));
}
