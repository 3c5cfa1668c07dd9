// The run log's line against a plain reading of its escaped form: the line
// stays one whole line of six fields, shows no control byte raw, and reads
// back as the parameters and the reason it was made from.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "platform/log_line.h"
#include "reference_text.h"
#include "support/raw_controls.h"

namespace {

constexpr char kTime[] = "2026-12-22T21:05:09+01:00";
constexpr long kPid = 4711;
constexpr char kMode[] = "quote";

// Nothing in the line may act on a terminal or a reader of lines: no
// control byte but the five tabs and the LF, no DEL, no C1 control raw
// or in UTF-8, no bidi control, no U+2028 or U+2029.
std::string CheckRawBytes(const std::string& line) { return RawControlIn(line, "\t\n", false); }

// Reads escaped text back; nullopt when a backslash starts no escape.
std::optional<std::string> Unescape(std::string_view text) {
  std::string bytes;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\\') {
      bytes += text[at];
    } else if (text.substr(at, 2) == "\\\\") {
      bytes += '\\';
      ++at;
    } else if (text.size() - at >= 4 && text[at + 1] == 'x' &&
               std::string_view("0123456789ABCDEF").find(text[at + 2]) != std::string_view::npos &&
               std::string_view("0123456789ABCDEF").find(text[at + 3]) != std::string_view::npos) {
      bytes += static_cast<char>(std::stoi(std::string(text.substr(at + 2, 2)), nullptr, 16));
      at += 3;
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

// Reads ARGS back: words between single blanks, a word in double quotes
// running to the next '"'. A cut field may end inside quotes.
std::optional<std::vector<std::string>> ReadArguments(std::string_view args, bool cut) {
  std::vector<std::string> params;
  std::size_t at = 0;
  while (at < args.size() || (!params.empty() && at == args.size() && args.back() == ' ')) {
    std::string_view word;
    if (at < args.size() && args[at] == '"') {
      std::size_t close = args.find('"', at + 1);
      if (close == std::string_view::npos && !cut) return std::nullopt;
      word = args.substr(at + 1, close == std::string_view::npos ? std::string_view::npos : close - at - 1);
      at = close == std::string_view::npos ? args.size() : close + 1;
    } else {
      std::size_t blank = std::min(args.find(' ', at), args.size());
      word = args.substr(at, blank - at);
      if (word.empty() && !cut) return std::nullopt;  // an empty word is written ""
      at = blank;
    }
    std::optional<std::string> bytes = Unescape(word);
    if (!bytes) return std::nullopt;
    params.push_back(*bytes);
    if (at < args.size() && args[at] != ' ') return std::nullopt;
    if (at < args.size()) ++at;
    if (at == args.size() && args.back() == ' ' && !cut) return std::nullopt;
    if (at == args.size()) break;
  }
  return params;
}

// A cut must fall between characters: a UTF-8 character of the whole
// field is kept whole or not at all.
bool CutBetweenCharacters(std::string_view whole, std::size_t kept) {
  for (std::size_t at = 0; at < kept;) {
    std::size_t length = ReferenceUtf8Length(whole, at);
    if (length != 0 && at + length > kept) return false;
    at += length != 0 ? length : 1;
  }
  return true;
}

std::string CheckArguments(const std::string& args, const std::vector<std::string>& params) {
  bool cut = args.size() >= kLogCutMark.size() &&
             args.compare(args.size() - kLogCutMark.size(), kLogCutMark.size(), kLogCutMark) == 0 &&
             (params.empty() || args != LogArguments(params));
  std::string kept = cut ? args.substr(0, args.size() - kLogCutMark.size()) : args;
  std::optional<std::vector<std::string>> read = ReadArguments(kept, cut);
  if (!read) return "ARGS \"" + EscapedBytes(args) + "\" do not read back";
  if (!cut) {
    return *read == params ? "" : "ARGS \"" + EscapedBytes(args) + "\" read back as other parameters";
  }
  // The words kept: all whole but the last, which may be cut short.
  if (read->size() > params.size()) return "cut ARGS hold more words than there are parameters";
  for (std::size_t i = 0; i < read->size(); ++i) {
    const std::string& word = (*read)[i];
    bool last = i + 1 == read->size();
    if (last ? params[i].compare(0, word.size(), word) != 0 : word != params[i]) {
      return "cut ARGS \"" + EscapedBytes(args) + "\" differ from the parameters in word " + std::to_string(i);
    }
  }
  if (!CutBetweenCharacters(LogArguments(params), kept.size())) return "ARGS were cut inside a character";
  return "";
}

std::string CheckReason(const std::string& field, const std::string& reason) {
  std::string whole = LogEscaped(reason);
  bool cut = field != whole;
  std::string kept = cut ? field.substr(0, field.size() - std::min(field.size(), kLogCutMark.size())) : field;
  if (cut && field.compare(kept.size(), std::string::npos, kLogCutMark) != 0) return "a cut REASON lacks the mark";
  std::optional<std::string> read = Unescape(kept);
  if (!read) return "REASON \"" + EscapedBytes(field) + "\" does not read back";
  if (cut ? reason.compare(0, read->size(), *read) != 0 : *read != reason) {
    return "REASON \"" + EscapedBytes(field) + "\" reads back as another reason";
  }
  if (cut && !CutBetweenCharacters(whole, kept.size())) return "REASON was cut inside a character";
  return "";
}

std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1) {
    pieces.emplace_back(text.substr(start, at - start));
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

}  // namespace

std::string CheckLogInput(std::string_view input) {
  std::vector<std::string> words = SplitAt(input, '\0');
  std::string reason = words.front();
  std::vector<std::string> params(words.begin() + 1, words.end());
  int exitCode = static_cast<int>(input.size() % 256);
  std::string line = ComposeLogLine(kTime, kPid, kMode, params, exitCode, reason);
  if (line.size() > kMaxLogLineBytes) return "the line is " + std::to_string(line.size()) + " bytes long";
  if (line.empty() || line.back() != '\n') return "the line does not end with LF";
  std::string failure = CheckRawBytes(line);
  if (!failure.empty()) return failure + " of \"" + EscapedBytes(line) + "\"";
  std::vector<std::string> fields = SplitAt(line.substr(0, line.size() - 1), '\t');
  if (fields.size() != 6) return std::to_string(fields.size()) + " fields in \"" + EscapedBytes(line) + "\"";
  if (fields[0] != kTime || fields[1] != std::to_string(kPid) || fields[2] != kMode ||
      fields[4] != std::to_string(exitCode)) {
    return "TIME, PID, MODE or EXIT changed in \"" + EscapedBytes(line) + "\"";
  }
  failure = CheckArguments(fields[3], params);
  if (failure.empty()) failure = CheckReason(fields[5], reason);
  if (!failure.empty()) return failure;
  // A field is cut only for want of room, after a whole escaped unit
  // within its own share of the line, so the line is full but for less
  // than one unit of each cut field: a bidi control or line separator is
  // three bytes, "\xE2\x80\xAE" twelve.
  constexpr std::size_t kLongestUnit = 12;
  std::size_t cutFields = (fields[3] != LogArguments(params) ? 1 : 0) + (fields[5] != LogEscaped(reason) ? 1 : 0);
  if (cutFields > 0 && line.size() + cutFields * (kLongestUnit - 1) < kMaxLogLineBytes) {
    return "a field was cut in a line of " + std::to_string(line.size());
  }
  return "";
}
